// The memory port: the core's only path to the memory store. At the rising edge that ends a
// request it reads or writes the store, but only up to address B; above it the request fails.
module memPort #(
    parameter logic [31:0] B = 32'hF000_0000  // the highest address passed to the memory store
) (
    input  logic        clk,
    input  logic        en,
    input  logic        we,
    input  logic [31:0] addr,
    input  logic [31:0] wdata,
    input  logic [3:0]  wstrb,
    output logic [31:0] rdata,
    output logic        err
);
    import "DPI-C" function int unsigned mem_rd(input int unsigned addr);
    import "DPI-C" function void mem_wr(input int unsigned addr, input int unsigned data,
                                        input int unsigned strb);

    wire         sel = addr <= B;
    wire         wen = en & we & sel;
    wire         ren = en & ~we & sel;
    // No reset: the read data survives a reset, as the store behind it does.
    logic [31:0] rdata_q;
    logic        err_q;

    // A read above B leaves the previous read data in place.
    always_ff @(posedge clk) begin
        if (wen) mem_wr(addr, wdata, {28'd0, wstrb});
        if (ren) rdata_q <= mem_rd(addr);
        err_q <= en & ~sel;
    end

    assign rdata = rdata_q;
    assign err = err_q;
endmodule
