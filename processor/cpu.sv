// The RV32I core. (Shell: holds the program counter and control state until the full core lands.)
module cpu #(
    parameter logic [31:0] PC = 32'h8000_0000
) (
    input  logic        clk,
    input  logic        rst_n,
    input  logic        irq_t,
    input  logic        irq_e,
    output logic        bus_en,
    output logic        bus_we,
    output logic [31:0] bus_addr,
    output logic [31:0] bus_wdata,
    output logic [3:0]  bus_wstrb,
    input  logic [31:0] bus_rdata,
    input  logic        bus_err
);
    localparam logic [2:0] IDLE = 3'd0;
    localparam logic [2:0] IF = 3'd1;

    logic [2:0]  st_q;
    logic [31:0] pc_q;

    always_ff @(posedge clk or negedge rst_n) begin
        if (!rst_n) begin
            st_q <= IDLE;
            pc_q <= PC;
        end else begin
            st_q <= st_q == IDLE ? IF : IDLE;
        end
    end

    assign bus_en = 1'b0;
    assign bus_we = 1'b0;
    assign bus_addr = pc_q;
    assign bus_wdata = 32'd0;
    assign bus_wstrb = 4'd0;

    export "DPI-C" function cpu_get_pc;
    export "DPI-C" function cpu_set_pc;
    export "DPI-C" function cpu_get_st;

    function automatic int unsigned cpu_get_pc();
        return pc_q;
    endfunction

    function automatic int unsigned cpu_get_st();
        return {29'd0, st_q};
    endfunction

    function automatic void cpu_set_pc(input int unsigned value);
        if (value[1:0] == 2'b00) begin
            pc_q = value;
            st_q = IDLE;
        end
    endfunction
endmodule
