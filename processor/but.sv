// Bus device but. (Shell until the full device lands.)
module but (
    input  logic        clk,
    input  logic        rst_n,
    input  logic        en,
    input  logic        we,
    input  logic [11:0] addr,
    input  logic [31:0] wdata,
    input  logic [3:0]  wstrb,
    output logic [31:0] rdata,
    output logic        err,
    input  logic [9:0]  push,
    input  logic [7:0]  switch,
    output logic        irq
);
    assign rdata = 32'd0;
    assign err = 1'b0;
    assign irq = 1'b0;

    export "DPI-C" function but_rd;

    function automatic int unsigned but_rd();
        return 32'd0;
    endfunction
endmodule
