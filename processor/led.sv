// Bus device led. (Shell until the full device lands.)
module led (
    input  logic        clk,
    input  logic        rst_n,
    input  logic        en,
    input  logic        we,
    input  logic [11:0] addr,
    input  logic [31:0] wdata,
    input  logic [3:0]  wstrb,
    output logic [31:0] rdata,
    output logic        err,
    output logic [119:0] led_r,
    output logic [119:0] led_g,
    output logic [119:0] led_b
);
    assign rdata = 32'd0;
    assign err = 1'b0;
    assign led_r = 120'd0;
    assign led_g = 120'd0;
    assign led_b = 120'd0;
endmodule
