// The board: the core, its bus decoder and five bus devices (memory port, random-number register,
// display, LED matrix, buttons/joystick/switches). Every net here is shown in the waveform, so
// the list below is exactly the board's set of top-level signals, in waveform order.
module tb (
    input  logic         clk_i,
    input  logic         rst_ni,
    output logic [119:0] led_r_o,
    output logic [119:0] led_g_o,
    output logic [119:0] led_b_o,
    output logic [7:0]   sevensegment_1_o,
    output logic [7:0]   sevensegment_2_o,
    output logic [7:0]   sevensegment_3_o,
    output logic [7:0]   sevensegment_4_o,
    input  logic         button_top_i,
    input  logic         button_bottom_i,
    input  logic         button_left_i,
    input  logic         button_right_i,
    input  logic         button_center_i,
    input  logic         joystick_up_i,
    input  logic         joystick_down_i,
    input  logic         joystick_left_i,
    input  logic         joystick_right_i,
    input  logic         joystick_pressed_i,
    input  logic [7:0]   dip_switches_i
);
    wire         bus_en;
    wire         bus_we;
    wire  [31:0] bus_addr;
    wire  [31:0] bus_wdata;
    wire  [3:0]  bus_wstrb;
    wire  [31:0] bus_rdata;
    wire         bus_err;
    wire  [11:0] sub_addr;
    wire         mem_en;
    wire         rng_en;
    wire         led_en;
    wire         lcd_en;
    wire         but_en;
    wire  [31:0] mem_rdata;
    wire  [31:0] rng_rdata;
    wire  [31:0] led_rdata;
    wire  [31:0] lcd_rdata;
    wire  [31:0] but_rdata;
    wire         mem_err;
    wire         rng_err;
    wire         led_err;
    wire         lcd_err;
    wire         but_err;
    wire         irq_e;
    wire  [31:0] disp;
    wire  [9:0]  push;
    wire  [7:0]  switch;

    assign sub_addr = bus_addr[11:0];
    assign push = {button_top_i, button_bottom_i, button_left_i, button_right_i, button_center_i,
                   joystick_up_i, joystick_down_i, joystick_left_i, joystick_right_i, joystick_pressed_i};
    assign switch = dip_switches_i;
    assign sevensegment_1_o = disp[7:0];
    assign sevensegment_2_o = disp[15:8];
    assign sevensegment_3_o = disp[23:16];
    assign sevensegment_4_o = disp[31:24];

    cpu u_cpu (
        .clk(clk_i), .rst_n(rst_ni), .irq_t(1'b0), .irq_e(irq_e),
        .bus_en(bus_en), .bus_we(bus_we), .bus_addr(bus_addr), .bus_wdata(bus_wdata),
        .bus_wstrb(bus_wstrb), .bus_rdata(bus_rdata), .bus_err(bus_err)
    );

    bus u_bus (
        .clk(clk_i), .rst_n(rst_ni), .bus_en(bus_en), .bus_addr(bus_addr),
        .bus_rdata(bus_rdata), .bus_err(bus_err),
        .mem_en(mem_en), .rng_en(rng_en), .led_en(led_en), .lcd_en(lcd_en), .but_en(but_en),
        .mem_rdata(mem_rdata), .rng_rdata(rng_rdata), .led_rdata(led_rdata), .lcd_rdata(lcd_rdata),
        .but_rdata(but_rdata),
        .mem_err(mem_err), .rng_err(rng_err), .led_err(led_err), .lcd_err(lcd_err), .but_err(but_err)
    );

    memPort u_mem (
        .clk(clk_i), .en(mem_en), .we(bus_we), .addr(bus_addr), .wdata(bus_wdata), .wstrb(bus_wstrb),
        .rdata(mem_rdata), .err(mem_err)
    );

    rng u_rng (
        .clk(clk_i), .rst_n(rst_ni), .en(rng_en), .we(bus_we), .addr(sub_addr), .wdata(bus_wdata),
        .wstrb(bus_wstrb), .rdata(rng_rdata), .err(rng_err)
    );

    led u_led (
        .clk(clk_i), .rst_n(rst_ni), .en(led_en), .we(bus_we), .addr(sub_addr), .wdata(bus_wdata),
        .wstrb(bus_wstrb), .rdata(led_rdata), .err(led_err),
        .led_r(led_r_o), .led_g(led_g_o), .led_b(led_b_o)
    );

    lcd u_lcd (
        .clk(clk_i), .rst_n(rst_ni), .en(lcd_en), .we(bus_we), .addr(sub_addr), .wdata(bus_wdata),
        .wstrb(bus_wstrb), .rdata(lcd_rdata), .err(lcd_err), .disp(disp)
    );

    but u_but (
        .clk(clk_i), .rst_n(rst_ni), .en(but_en), .we(bus_we), .addr(sub_addr), .wdata(bus_wdata),
        .wstrb(bus_wstrb), .rdata(but_rdata), .err(but_err), .push(push), .switch(switch), .irq(irq_e)
    );
endmodule
