// Event detector for N inputs: each input has a two-bit mode in xtm (0 low level, 1 high level,
// 2 falling edge, 3 rising edge). Levels show in src at once; an edge is latched at the clock
// after it and held until a clear (wen), which wins over an edge seen in the same cycle.
module eventDetector #(
    parameter logic [31:0] N = 10
) (
    input  logic           clk,
    input  logic           rst_n,
    input  logic           wen,
    input  logic [2*N-1:0] xtm,
    input  logic [N-1:0]   val,
    output logic [N-1:0]   src
);
    for (genvar k = 0; k < N; k++) begin
        wire  [1:0] sel;
        wire        sel_lo;
        wire        sel_hi;
        wire        sel_neg;
        wire        sel_pos;
        wire        src_edge;
        logic       vld_q;
        logic       val_q;

        assign sel = xtm[2*k+:2];
        assign sel_lo = sel == 2'd0;
        assign sel_hi = sel == 2'd1;
        assign sel_neg = sel == 2'd2;
        assign sel_pos = sel == 2'd3;
        // Only an edge of the chosen kind counts, and only while no event is latched.
        assign src_edge = ~vld_q & ((sel_pos & val[k] & ~val_q) | (sel_neg & ~val[k] & val_q));

        always_ff @(posedge clk or negedge rst_n) begin
            if (!rst_n) vld_q <= 1'b0;
            else if (wen) vld_q <= 1'b0;
            else if (src_edge) vld_q <= 1'b1;
        end

        // The input as of the last edge, kept through reset so the first edge after it is real.
        always_ff @(posedge clk) val_q <= val[k];

        assign src[k] = vld_q | (sel_lo & ~val[k]) | (sel_hi & val[k]);
    end
endmodule
