// Display: four raw 7-segment bytes, written by byte lane and read as one word at offset 0 of its
// page. Digit i sits in byte lane i; the model does no segment encoding.
module lcd (
    input  logic        clk,
    input  logic        rst_n,
    input  logic        en,
    input  logic        we,
    input  logic [11:0] addr,
    input  logic [31:0] wdata,
    input  logic [3:0]  wstrb,
    output logic [31:0] rdata,
    output logic        err,
    output logic [31:0] disp
);
    wire        wen;
    wire        sel_val;
    logic [7:0] disp_q [4];
    logic       err_q;

    assign wen = en & we;
    // The offset does not gate the write; it only decides the error.
    assign sel_val = addr == 12'd0;

    always_ff @(posedge clk or negedge rst_n) begin
        if (!rst_n) begin
            disp_q <= '{default: 8'd0};
        end else if (wen) begin
            for (int lane = 0; lane < 4; lane++)
                if (wstrb[lane]) disp_q[lane] <= wdata[8*lane+:8];
        end
    end

    always_ff @(posedge clk) err_q <= en & ~sel_val;

    assign rdata = {disp_q[3], disp_q[2], disp_q[1], disp_q[0]};
    assign disp = rdata;
    assign err = err_q;

    // Host access to the digits: a read sees the registers now, a write is applied by the model
    // class after the next evaluation's clocked update (hence the blocking assignment).
    export "DPI-C" function lcd_rd;
    export "DPI-C" function lcd_wr;

    function automatic int unsigned lcd_rd(input int unsigned d);
        return d < 4 ? {24'd0, disp_q[d[1:0]]} : 32'd0;
    endfunction

    function automatic void lcd_wr(input int unsigned d, input int unsigned v);
        if (d < 4) disp_q[d[1:0]] = v[7:0];
    endfunction
endmodule
