// Random-number register: a 32-bit LFSR (x^32 + x^7 + x^6 + x^2 + 1) that advances at every
// clock, read by programs at offset 0 of its page. It has no writable register.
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
    localparam logic [31:0] INIT = 32'h5555_5555;

    wire         sel_val;
    logic [31:0] lfsr_q;
    wire  [30:0] lfsr_xor;
    logic        err_q;

    // A read at offset 0 is the only valid access.
    assign sel_val = ~we & (addr == 12'd0);
    // Taps 7, 6 and 2 (bits 6, 5 and 1 before the shift) flip when the wrapping bit is set.
    assign lfsr_xor = {24'd0, lfsr_q[31], lfsr_q[31], 3'd0, lfsr_q[31], 1'b0};

    // A zero register (only before the first reset) would never leave zero, so it reloads INIT.
    always_ff @(posedge clk or negedge rst_n) begin
        if (!rst_n) lfsr_q <= INIT;
        else if (lfsr_q == 32'd0) lfsr_q <= INIT;
        else lfsr_q <= {lfsr_q[30:0] ^ lfsr_xor, lfsr_q[31]};
    end

    always_ff @(posedge clk) err_q <= en & ~sel_val;

    assign rdata = lfsr_q;
    assign err = err_q;
endmodule
