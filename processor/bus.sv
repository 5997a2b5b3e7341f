// The bus decoder: one enable per device from the core's request, and in the following cycle the
// read data and error of the device that was enabled. One request in flight, one cycle latency.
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
    // The tmp page answers any access with 0 and no error, and changes nothing.
    wire  tmp_en = bus_en & (bus_addr[31:12] == 20'h10000);
    // Which device the request of the previous cycle went to.
    logic mem_en_q;
    logic rng_en_q;
    logic led_en_q;
    logic lcd_en_q;
    logic but_en_q;
    logic tmp_en_q;

    // The memory range is the upper half of the address space; each peripheral has one page.
    assign mem_en = bus_en & bus_addr[31];
    assign rng_en = bus_en & (bus_addr[31:12] == 20'h40000);
    assign led_en = bus_en & (bus_addr[31:12] == 20'h50000);
    assign lcd_en = bus_en & (bus_addr[31:12] == 20'h60000);
    assign but_en = bus_en & (bus_addr[31:12] == 20'h70000);

    always_ff @(posedge clk or negedge rst_n) begin
        if (!rst_n) begin
            mem_en_q <= 1'b0;
            rng_en_q <= 1'b0;
            led_en_q <= 1'b0;
            lcd_en_q <= 1'b0;
            but_en_q <= 1'b0;
            tmp_en_q <= 1'b0;
        end else begin
            mem_en_q <= mem_en;
            rng_en_q <= rng_en;
            led_en_q <= led_en;
            lcd_en_q <= lcd_en;
            but_en_q <= but_en;
            tmp_en_q <= tmp_en;
        end
    end

    // The LED matrix reads as 0 and the tmp page has no data, so neither contributes here.
    assign bus_rdata = (mem_en_q ? mem_rdata : 32'd0) | (rng_en_q ? rng_rdata : 32'd0)
                     | (lcd_en_q ? lcd_rdata : 32'd0) | (but_en_q ? but_rdata : 32'd0);
    // No device selected is an error too: an unmapped address, or a cycle without a request.
    assign bus_err = (mem_en_q & mem_err) | (rng_en_q & rng_err) | (led_en_q & led_err)
                   | (lcd_en_q & lcd_err) | (but_en_q & but_err)
                   | ~(mem_en_q | rng_en_q | led_en_q | lcd_en_q | but_en_q | tmp_en_q);
endmodule
