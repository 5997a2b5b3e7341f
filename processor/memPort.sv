// The memory port: the path from the bus to the memory store. (Shell until the full port lands.)
module memPort #(
    parameter logic [31:0] B = 32'hF000_0000
) (
    input  logic        clk,
    input  logic        en,
    input  logic        we,
    input  logic [31:0] addr,
    input  logic [31:0] wdata,
    input  logic [3:0]  wstrb,
    output logic [31:0] rdata,
    output logic        err
);
    assign rdata = 32'd0;
    assign err = 1'b0;
endmodule
