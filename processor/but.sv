// Buttons, joystick and switches: ten push inputs and eight switches, read at offset 0, with
// events (offset 4, cleared by a full-word write of 0) chosen per input by the push modes
// (offset 8) and switch modes (offset 12). Any event raises irq. The host can override all
// inputs at once (ext_vld_q/ext_val_q, written only through but_wr).
//
// Register layout: value and events put the push inputs in bits 9:0 and the switches in 23:16;
// src and the host functions put the switches in bits 17:10.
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
    logic        ext_vld_q;
    logic [17:0] ext_val_q;
    wire  [9:0]  ext_push;
    wire  [7:0]  ext_switch;
    wire  [17:0] src;
    logic [19:0] ptm_q;
    logic [15:0] stm_q;
    wire         wen;
    wire         wstrb_incomp;
    wire         wdata_nonzero;
    wire         sel_val;
    wire         sel_src;
    wire         sel_ptm;
    wire         sel_stm;
    wire         wen_src;
    wire         wen_ptm;
    wire         wen_stm;
    wire         clr_ptm;
    wire         clr_stm;
    logic [3:0]  sel_q;
    wire  [31:0] rdata_val;
    wire  [31:0] rdata_src;
    wire  [31:0] rdata_ptm;
    wire  [31:0] rdata_stm;

    assign ext_push = ext_vld_q ? ext_val_q[9:0] : push;
    assign ext_switch = ext_vld_q ? ext_val_q[17:10] : switch;

    eventDetector #(.N(10)) u_ptm (
        .clk(clk), .rst_n(rst_n), .wen(clr_ptm), .xtm(ptm_q), .val(ext_push), .src(src[9:0])
    );

    eventDetector #(.N(8)) u_stm (
        .clk(clk), .rst_n(rst_n), .wen(clr_stm), .xtm(stm_q), .val(ext_switch), .src(src[17:10])
    );

    // Access decode: each register accepts exactly its offset; the value register is read-only,
    // the events register takes only a full-word 0 (the clear), the mode registers full words.
    assign wen = en & we;
    assign wstrb_incomp = we & (wstrb != 4'hF);
    assign wdata_nonzero = wstrb_incomp | (we & (wdata != 32'd0));
    assign sel_val = ~we & (addr == 12'd0);
    assign sel_src = (addr == 12'd4) & ~wdata_nonzero;
    assign sel_ptm = (addr == 12'd8) & ~wstrb_incomp;
    assign sel_stm = (addr == 12'd12) & ~wstrb_incomp;
    assign wen_src = wen & sel_src;
    assign wen_ptm = wen & sel_ptm;
    assign wen_stm = wen & sel_stm;
    // Changing a detector's modes also clears its latched events.
    assign clr_ptm = wen_ptm | wen_src;
    assign clr_stm = wen_stm | wen_src;

    // Every input starts in mode 3 (rising edge).
    always_ff @(posedge clk or negedge rst_n) begin
        if (!rst_n) begin
            ptm_q <= 20'hFFFFF;
            stm_q <= 16'hFFFF;
        end else begin
            if (wen_ptm) ptm_q <= wdata[19:0];
            if (wen_stm) stm_q <= wdata[15:0];
        end
    end

    always_ff @(posedge clk) begin
        if (en) sel_q <= {sel_stm, sel_ptm, sel_src, sel_val};
    end

    // Read data is formed in the cycle after the access from the inputs and events as they are then.
    assign rdata_val = {8'd0, ext_switch, 6'd0, ext_push};
    assign rdata_src = {8'd0, src[17:10], 6'd0, src[9:0]};
    assign rdata_ptm = {12'd0, ptm_q};
    assign rdata_stm = {16'd0, stm_q};
    assign rdata = (sel_q[0] ? rdata_val : 32'd0) | (sel_q[1] ? rdata_src : 32'd0) |
                   (sel_q[2] ? rdata_ptm : 32'd0) | (sel_q[3] ? rdata_stm : 32'd0);
    assign err = sel_q == 4'd0;
    assign irq = src != 18'd0;

    // Host access to the effective inputs (switches in bits 17:10, push inputs in 9:0) and to
    // the override. but_wr is applied by the model class after the next evaluation's clocked
    // update (hence the blocking assignments).
    export "DPI-C" function but_rd;
    export "DPI-C" function but_wr;

    function automatic int unsigned but_rd();
        return {14'd0, ext_switch, ext_push};
    endfunction

    function automatic void but_wr(input int unsigned vld, input int unsigned v);
        ext_vld_q = vld[0];
        ext_val_q = v[17:0];
    endfunction
endmodule
