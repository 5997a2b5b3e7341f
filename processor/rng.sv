// Bus device rng. (Shell until the full device lands.)
module rng (
    input  logic        clk,
    input  logic        rst_n,
    input  logic        en,
    input  logic        we,
    input  logic [11:0] addr,
    input  logic [31:0] wdata,
    input  logic [3:0]  wstrb,
    output logic [31:0] rdata,
    output logic        err
);
    assign rdata = 32'd0;
    assign err = 1'b0;
endmodule
