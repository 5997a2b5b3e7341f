// LED matrix: 10 rows x 12 columns of RGB LEDs held as three 120-bit planes (LED (r, c) is bit
// 12r + c). One full-word store at offset 0 sets a single LED, a row, a column or the whole
// matrix in any of the colours; the device always reads 0.
//
// Write word: bits 3:0 column (15 = all), 7:4 row (15 = all), 8/9/10 red/green/blue enable,
// 27:16 values (a row or a column takes one bit per LED, a single LED or the matrix bit 16).
module led (
    input  logic         clk,
    input  logic         rst_n,
    input  logic         en,
    input  logic         we,
    input  logic [11:0]  addr,
    input  logic [31:0]  wdata,
    input  logic [3:0]   wstrb,
    output logic [31:0]  rdata,
    output logic         err,
    output logic [119:0] led_r,
    output logic [119:0] led_g,
    output logic [119:0] led_b
);
    wire          wen;
    wire          wstrb_incomp;
    wire          sel_val;
    logic [119:0] led_r_q;
    logic [119:0] led_g_q;
    logic [119:0] led_b_q;
    wire  [3:0]   col;
    wire  [3:0]   row;
    wire          col_all;
    wire          row_all;
    wire  [11:0]  col_sel;
    wire  [9:0]   row_sel;
    wire  [11:0]  val;
    wire          r_en;
    wire          g_en;
    wire          b_en;
    logic         err_q;

    assign wen = en & we;
    // Neither the offset nor the strobes gate the write (the whole wdata word is used); they
    // only decide the error.
    assign wstrb_incomp = we & (wstrb != 4'hF);
    assign sel_val = (addr == 12'd0) & ~wstrb_incomp;

    assign col = wdata[3:0];
    assign row = wdata[7:4];
    assign col_all = col == 4'd15;
    assign row_all = row == 4'd15;
    for (genvar c = 0; c < 12; c++) begin
        assign col_sel[c] = (col == 4'(c)) | col_all;
    end
    for (genvar r = 0; r < 10; r++) begin
        assign row_sel[r] = (row == 4'(r)) | row_all;
    end
    // A whole row or column takes one value bit per LED; a single LED or the matrix takes bit 16.
    assign val = (col_all ^ row_all) ? wdata[27:16] : {12{wdata[16]}};
    assign r_en = wen & wdata[8];
    assign g_en = wen & wdata[9];
    assign b_en = wen & wdata[10];

    for (genvar r = 0; r < 10; r++) begin
        for (genvar c = 0; c < 12; c++) begin
            localparam logic [31:0] i = 32'(r * 12 + c);

            wire sel;
            wire nxt;

            assign sel = row_sel[r] & col_sel[c];
            // In a column write each LED takes the value bit of its row, otherwise of its column.
            assign nxt = col_all ? val[c] : val[r];

            always_ff @(posedge clk or negedge rst_n) begin
                if (!rst_n) begin
                    led_r_q[i] <= 1'b0;
                    led_g_q[i] <= 1'b0;
                    led_b_q[i] <= 1'b0;
                end else begin
                    if (r_en & sel) led_r_q[i] <= nxt;
                    if (g_en & sel) led_g_q[i] <= nxt;
                    if (b_en & sel) led_b_q[i] <= nxt;
                end
            end
        end
    end

    always_ff @(posedge clk) err_q <= en & ~sel_val;

    assign rdata = 32'd0;
    assign err = err_q;
    // Copied bit by bit: a plain assignment would let the outputs become aliases of the
    // registers, and the waveform would show the two as one signal.
    always_comb begin
        for (int k = 0; k < 120; k++) begin
            led_r[k] = led_r_q[k];
            led_g[k] = led_g_q[k];
            led_b[k] = led_b_q[k];
        end
    end

    // Host access to whole planes (0 red, 1 green, 2 blue) as 128 bits, of which the top 8 do
    // not exist. A read sees the registers now, a write is applied by the model class after the
    // next evaluation's clocked update (hence the blocking assignment).
    export "DPI-C" function led_rd;
    export "DPI-C" function led_wr;

    function automatic void led_rd(input int unsigned c, output bit [127:0] v);
        case (c)
            0: v = {8'd0, led_r_q};
            1: v = {8'd0, led_g_q};
            2: v = {8'd0, led_b_q};
            default: v = '0;
        endcase
    endfunction

    function automatic void led_wr(input int unsigned c, input bit [127:0] v);
        case (c)
            0: led_r_q = v[119:0];
            1: led_g_q = v[119:0];
            2: led_b_q = v[119:0];
            default: ;
        endcase
    endfunction
endmodule
