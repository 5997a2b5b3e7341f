// The bus decoder. (Shell until the full decoder lands.)
module bus (
    input  logic        clk,
    input  logic        rst_n,
    input  logic        bus_en,
    input  logic [31:0] bus_addr,
    output logic [31:0] bus_rdata,
    output logic        bus_err,
    output logic        mem_en,
    output logic        rng_en,
    output logic        led_en,
    output logic        lcd_en,
    output logic        but_en,
    input  logic [31:0] mem_rdata,
    input  logic [31:0] rng_rdata,
    input  logic [31:0] led_rdata,
    input  logic [31:0] lcd_rdata,
    input  logic [31:0] but_rdata,
    input  logic        mem_err,
    input  logic        rng_err,
    input  logic        led_err,
    input  logic        lcd_err,
    input  logic        but_err
);
    assign bus_rdata = 32'd0;
    assign bus_err = 1'b0;
    assign mem_en = 1'b0;
    assign rng_en = 1'b0;
    assign led_en = 1'b0;
    assign lcd_en = 1'b0;
    assign but_en = 1'b0;
endmodule
