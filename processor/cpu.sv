// The RV32I core with the machine-mode CSRs mstatus, mie, mtvec, mepc, mcause and mip. Not
// pipelined: each instruction takes the states IF, DE, EX and WB, one clock each; a trap or an
// mret replaces the rest of that sequence with one clock in IE.
//
// The waveform shows every signal of this scope, in declaration order, so the declarations below
// follow the board's signal catalogue and nothing else is declared. Combinational signals are
// nets defined where they are declared; the few whose inputs are declared further down are
// assigned under "Control" at the end.
module cpu #(
    parameter logic [31:0] PC = 32'h8000_0000  // reset value of pc_q: the first byte of RAM
) (
    input  logic        clk,
    input  logic        rst_n,
    input  logic        irq_t,      // timer interrupt: the board has none, tied to 0
    input  logic        irq_e,      // external interrupt from the buttons unit
    output logic        bus_en,
    output logic        bus_we,
    output logic [31:0] bus_addr,
    output logic [31:0] bus_wdata,
    output logic [3:0]  bus_wstrb,
    input  logic [31:0] bus_rdata,  // answer to the request of the previous state
    input  logic        bus_err
);
    localparam logic [2:0] IDLE = 3'd0;
    localparam logic [2:0] IF = 3'd1;
    localparam logic [2:0] DE = 3'd2;
    localparam logic [2:0] EX = 3'd3;
    localparam logic [2:0] WB = 3'd4;
    localparam logic [2:0] IE = 3'd5;

    // ---- Control sequence and fetch --------------------------------------------------------
    logic [2:0]  ie_q;  // the state whose exception or interrupt led to IE
    logic [2:0]  st_q;
    logic [2:0]  st_nxt;
    logic [31:0] pc_q;
    wire  [31:0] pc_nxt;
    wire         if_expt;
    wire         de_expt;
    wire         ex_expt;
    wire         wb_expt;
    wire         at_if = st_q == IF;
    wire         at_de = st_q == DE;
    wire         at_ex = st_q == EX;
    wire         at_wb = st_q == WB;
    wire         at_ie = st_q == IE;
    wire         if_irq_e;
    wire         if_irq_t = 1'b0;
    wire         if_unalign = pc_q[1:0] != 2'b00;
    wire  [5:0]  if_cause = if_irq_e ? 6'd11 : 6'd0;
    logic [31:0] bus_data_q;  // the fetched word, kept for EX, WB and IE

    // ---- Decode ----------------------------------------------------------------------------
    // In DE the word arrives on the bus; later states see the latched copy.
    wire [31:0] de_ins = at_de ? bus_rdata : bus_data_q;
    wire [4:0]  de_ins_rs1 = de_ins[19:15];
    wire [4:0]  de_ins_rs2 = de_ins[24:20];
    wire [4:0]  de_ins_rd = de_ins[11:7];
    wire [6:0]  de_ins_opcode = de_ins[6:0];
    wire [2:0]  de_ins_funct3 = de_ins[14:12];
    wire [6:0]  de_ins_funct7 = de_ins[31:25];
    wire [31:0] de_ins_imm_i = {{20{de_ins[31]}}, de_ins[31:20]};
    wire [31:0] de_ins_imm_s = {{20{de_ins[31]}}, de_ins[31:25], de_ins[11:7]};
    wire [31:0] de_ins_imm_b = {{20{de_ins[31]}}, de_ins[7], de_ins[30:25], de_ins[11:8], 1'b0};
    wire [31:0] de_ins_imm_u = {de_ins[31:12], 12'd0};
    wire [31:0] de_ins_imm_j = {{12{de_ins[31]}}, de_ins[19:12], de_ins[20], de_ins[30:21], 1'b0};
    wire de_ins_funct3_eq_0 = de_ins_funct3 == 3'd0;
    wire de_ins_funct3_eq_1 = de_ins_funct3 == 3'd1;
    wire de_ins_funct3_eq_2 = de_ins_funct3 == 3'd2;
    wire de_ins_funct3_eq_3 = de_ins_funct3 == 3'd3;
    wire de_ins_funct3_eq_4 = de_ins_funct3 == 3'd4;
    wire de_ins_funct3_eq_5 = de_ins_funct3 == 3'd5;
    wire de_ins_funct3_eq_6 = de_ins_funct3 == 3'd6;
    wire de_ins_funct3_eq_7 = de_ins_funct3 == 3'd7;
    wire de_ins_funct7_eq_0 = de_ins_funct7 == 7'h00;
    wire de_ins_funct7_eq_20 = de_ins_funct7 == 7'h20;
    wire de_ins_funct7_eq_18 = de_ins_funct7 == 7'h18;
    wire de_ins_funct7_eq_v = de_ins_funct7_eq_0 | de_ins_funct7_eq_20;  // the base set's two values
    wire de_ins_rs1_eq_0 = de_ins_rs1 == 5'd0;
    wire de_ins_rs2_eq_0 = de_ins_rs2 == 5'd0;
    wire de_ins_rs2_eq_1 = de_ins_rs2 == 5'd1;
    wire de_ins_rs2_eq_2 = de_ins_rs2 == 5'd2;
    wire de_ins_rd_eq_0 = de_ins_rd == 5'd0;
    wire [11:0] de_ins_csr = de_ins[31:20];
    wire de_ins_slt_u = de_ins[12];
    wire de_ins_blt_u = de_ins[13];
    wire de_ins_srx_s = de_ins[30];
    wire de_ins_csr_i = de_ins[14];
    // Opcode classes.
    wire de_ins_is_lui = de_ins_opcode == 7'h37;
    wire de_ins_is_auipc = de_ins_opcode == 7'h17;
    wire de_ins_is_jal = de_ins_opcode == 7'h6F;
    wire de_ins_is_jx = de_ins_opcode == 7'h67;
    wire de_ins_is_bx = de_ins_opcode == 7'h63;
    wire de_ins_is_lx = de_ins_opcode == 7'h03;
    wire de_ins_is_sx = de_ins_opcode == 7'h23;
    wire de_ins_is_ix = de_ins_opcode == 7'h13;
    wire de_ins_is_ax = de_ins_opcode == 7'h33;
    wire de_ins_is_fx = de_ins_opcode == 7'h0F;
    wire de_ins_is_ex = de_ins_opcode == 7'h73;
    // Single instructions: opcode class, funct3 and, where it matters, funct7.
    wire de_ins_is_jalr = de_ins_is_jx & de_ins_funct3_eq_0;
    wire de_ins_is_beq = de_ins_is_bx & de_ins_funct3_eq_0;
    wire de_ins_is_bne = de_ins_is_bx & de_ins_funct3_eq_1;
    wire de_ins_is_blt = de_ins_is_bx & de_ins_funct3_eq_4;
    wire de_ins_is_bge = de_ins_is_bx & de_ins_funct3_eq_5;
    wire de_ins_is_bltu = de_ins_is_bx & de_ins_funct3_eq_6;
    wire de_ins_is_bgeu = de_ins_is_bx & de_ins_funct3_eq_7;
    wire de_ins_is_lb = de_ins_is_lx & de_ins_funct3_eq_0;
    wire de_ins_is_lh = de_ins_is_lx & de_ins_funct3_eq_1;
    wire de_ins_is_lw = de_ins_is_lx & de_ins_funct3_eq_2;
    wire de_ins_is_lbu = de_ins_is_lx & de_ins_funct3_eq_4;
    wire de_ins_is_lhu = de_ins_is_lx & de_ins_funct3_eq_5;
    wire de_ins_is_sb = de_ins_is_sx & de_ins_funct3_eq_0;
    wire de_ins_is_sh = de_ins_is_sx & de_ins_funct3_eq_1;
    wire de_ins_is_sw = de_ins_is_sx & de_ins_funct3_eq_2;
    wire de_ins_is_addi = de_ins_is_ix & de_ins_funct3_eq_0;
    wire de_ins_is_slti = de_ins_is_ix & de_ins_funct3_eq_2;
    wire de_ins_is_sltiu = de_ins_is_ix & de_ins_funct3_eq_3;
    wire de_ins_is_xori = de_ins_is_ix & de_ins_funct3_eq_4;
    wire de_ins_is_ori = de_ins_is_ix & de_ins_funct3_eq_6;
    wire de_ins_is_andi = de_ins_is_ix & de_ins_funct3_eq_7;
    wire de_ins_is_slli = de_ins_is_ix & de_ins_funct3_eq_1 & de_ins_funct7_eq_0;
    wire de_ins_is_srli = de_ins_is_ix & de_ins_funct3_eq_5 & de_ins_funct7_eq_0;
    wire de_ins_is_srai = de_ins_is_ix & de_ins_funct3_eq_5 & de_ins_funct7_eq_20;
    wire de_ins_is_add = de_ins_is_ax & de_ins_funct3_eq_0 & de_ins_funct7_eq_0;
    wire de_ins_is_sub = de_ins_is_ax & de_ins_funct3_eq_0 & de_ins_funct7_eq_20;
    wire de_ins_is_sll = de_ins_is_ax & de_ins_funct3_eq_1 & de_ins_funct7_eq_0;
    wire de_ins_is_slt = de_ins_is_ax & de_ins_funct3_eq_2 & de_ins_funct7_eq_0;
    wire de_ins_is_sltu = de_ins_is_ax & de_ins_funct3_eq_3 & de_ins_funct7_eq_0;
    wire de_ins_is_xor = de_ins_is_ax & de_ins_funct3_eq_4 & de_ins_funct7_eq_0;
    wire de_ins_is_srl = de_ins_is_ax & de_ins_funct3_eq_5 & de_ins_funct7_eq_0;
    wire de_ins_is_sra = de_ins_is_ax & de_ins_funct3_eq_5 & de_ins_funct7_eq_20;
    wire de_ins_is_or = de_ins_is_ax & de_ins_funct3_eq_6 & de_ins_funct7_eq_0;
    wire de_ins_is_and = de_ins_is_ax & de_ins_funct3_eq_7 & de_ins_funct7_eq_0;
    wire de_ins_is_fence = de_ins_is_fx & de_ins_funct3_eq_0;
    // System instructions: whole-word encodings.
    wire de_ins_is_ev = de_ins[19:0] == 20'h00073;
    wire de_ins_is_ecall = de_ins == 32'h0000_0073;
    wire de_ins_is_ebreak = de_ins_is_ev & (de_ins[31:20] == 12'h001);
    wire de_ins_is_mret = de_ins == 32'h3020_0073;
    wire de_ins_is_csrrw = de_ins_is_ex & de_ins_funct3_eq_1;
    wire de_ins_is_csrrs = de_ins_is_ex & de_ins_funct3_eq_2;
    wire de_ins_is_csrrc = de_ins_is_ex & de_ins_funct3_eq_3;
    wire de_ins_is_csrrwi = de_ins_is_ex & de_ins_funct3_eq_5;
    wire de_ins_is_csrrsi = de_ins_is_ex & de_ins_funct3_eq_6;
    wire de_ins_is_csrrci = de_ins_is_ex & de_ins_funct3_eq_7;
    wire de_ins_is_csr_mstatus = de_ins_csr == 12'h300;
    wire de_ins_is_csr_mie = de_ins_csr == 12'h304;
    wire de_ins_is_csr_mtvec = de_ins_csr == 12'h305;
    wire de_ins_is_csr_mepc = de_ins_csr == 12'h341;
    wire de_ins_is_csr_mcause = de_ins_csr == 12'h342;
    wire de_ins_is_csr_mip = de_ins_csr == 12'h344;
    // Invalid encodings within each class.
    wire de_ins_is_inv_jx = ~de_ins_funct3_eq_0;
    wire de_ins_is_inv_bx = de_ins_funct3_eq_2 | de_ins_funct3_eq_3;
    wire de_ins_is_inv_lx = de_ins_funct3_eq_3 | de_ins_funct3_eq_6 | de_ins_funct3_eq_7;
    wire de_ins_is_inv_sx = de_ins_funct3 >= 3'd3;
    wire de_ins_is_inv_ix = (de_ins_funct3_eq_1 & ~de_ins_funct7_eq_0)
                          | (de_ins_funct3_eq_5 & ~de_ins_funct7_eq_v);
    wire de_ins_is_inv_ax = ((de_ins_funct3_eq_0 | de_ins_funct3_eq_5) & ~de_ins_funct7_eq_v)
                          | (~de_ins_funct3_eq_0 & ~de_ins_funct3_eq_5 & ~de_ins_funct7_eq_0);
    wire de_ins_is_inv_fx = ~de_ins_funct3_eq_0;
    wire de_ins_is_inv_ex = de_ins_funct3_eq_4
                          | (de_ins_funct3_eq_0 & ~(de_ins_is_ecall | de_ins_is_ebreak | de_ins_is_mret))
                          | (~de_ins_funct3_eq_0 & ~de_ins_funct3_eq_4
                             & ~(de_ins_is_csr_mstatus | de_ins_is_csr_mie | de_ins_is_csr_mtvec
                                 | de_ins_is_csr_mepc | de_ins_is_csr_mcause | de_ins_is_csr_mip));
    wire de_ins_is_inv = (de_ins_is_jx & de_ins_is_inv_jx) | (de_ins_is_bx & de_ins_is_inv_bx)
                       | (de_ins_is_lx & de_ins_is_inv_lx) | (de_ins_is_sx & de_ins_is_inv_sx)
                       | (de_ins_is_ix & de_ins_is_inv_ix) | (de_ins_is_ax & de_ins_is_inv_ax)
                       | (de_ins_is_fx & de_ins_is_inv_fx) | (de_ins_is_ex & de_ins_is_inv_ex)
                       | ~(de_ins_is_lui | de_ins_is_auipc | de_ins_is_jal | de_ins_is_jx | de_ins_is_bx
                           | de_ins_is_lx | de_ins_is_sx | de_ins_is_ix | de_ins_is_ax | de_ins_is_fx
                           | de_ins_is_ex);
    wire [5:0] de_cause = de_ins_is_inv ? 6'd2 : de_ins_is_ecall ? 6'd11 : 6'd3;

    // ---- Execute ---------------------------------------------------------------------------
    logic [31:0] ex_rs1_q;  // source registers, latched at the end of DE
    logic [31:0] ex_rs2_q;
    logic [31:0] gpr_q [32];
    wire ex_ins_is_j = de_ins_is_jal | de_ins_is_jalr;
    wire ex_ins_is_rs2 = ~ex_ins_is_j & ~de_ins_is_lui & ~de_ins_is_auipc;
    // Adder operands: jumps add 4 to the PC for the link address, auipc adds to the PC, lui to 0.
    wire [31:0] ex_rs1_pc = ex_ins_is_j | de_ins_is_auipc ? pc_q : de_ins_is_lui ? 32'd0 : ex_rs1_q;
    wire [31:0] ex_rs2_imm = de_ins_is_ax | de_ins_is_bx ? ex_rs2_q
                           : ex_ins_is_j ? 32'd4
                           : de_ins_is_lui | de_ins_is_auipc ? de_ins_imm_u
                           : de_ins_is_sx ? de_ins_imm_s
                           : de_ins_is_ix | de_ins_is_lx ? de_ins_imm_i
                           : 32'd0;
    wire ex_alu_sub = de_ins_is_bx | de_ins_is_slti | de_ins_is_sltiu | de_ins_is_slt | de_ins_is_sltu
                    | de_ins_is_sub;
    // A 33-bit adder built from its carry-free sum and its carries, so both show in the waveform;
    // subtraction adds the inverted operand and a carry-in of 1.
    wire [31:0] ex_alu_add_op0 = ex_rs1_pc;
    wire [31:0] ex_alu_add_op1 = ex_alu_sub ? ~ex_rs2_imm : ex_rs2_imm;
    wire [31:0] ex_alu_add_op2 = {31'd0, ex_alu_sub};
    wire [31:0] ex_alu_add_s = ex_alu_add_op0 ^ ex_alu_add_op1 ^ ex_alu_add_op2;
    wire [31:0] ex_alu_add_c = (ex_alu_add_op0 & ex_alu_add_op1) | (ex_alu_add_op0 & ex_alu_add_op2)
                             | (ex_alu_add_op1 & ex_alu_add_op2);
    wire [32:0] ex_alu_add = {1'b0, ex_alu_add_s} + {ex_alu_add_c, 1'b0};
    wire [31:0] ex_alu_xor = ex_rs1_q ^ ex_rs2_imm;
    wire [31:0] ex_alu_or = ex_rs1_q | ex_rs2_imm;
    wire [31:0] ex_alu_and = ex_rs1_q & ex_rs2_imm;
    wire        ex_alu_eq = ex_alu_xor == 32'd0;
    // After a subtraction the carry out is set exactly when operand 0 is not below operand 1;
    // differing sign bits invert the unsigned answer to give the signed one.
    wire        ex_alu_ltu = ~ex_alu_add[32];
    wire        ex_alu_lts = ~(ex_alu_add[32] ^ ex_alu_add_op0[31] ^ ex_rs2_imm[31]);
    wire [31:0] ex_alu_slt = {31'd0, de_ins_slt_u ? ex_alu_ltu : ex_alu_lts};
    wire        ex_alu_blt = de_ins_blt_u ? ex_alu_ltu : ex_alu_lts;
    wire        ex_alu_srs = de_ins_srx_s & ex_rs1_q[31];  // fill bit of the right shifts
    // Two barrel shifters, one stage per bit of the shift amount.
    wire [31:0] ex_alu_sl0 = ex_rs2_imm[0] ? {ex_rs1_q[30:0], 1'b0} : ex_rs1_q;
    wire [31:0] ex_alu_sl1 = ex_rs2_imm[1] ? {ex_alu_sl0[29:0], 2'b0} : ex_alu_sl0;
    wire [31:0] ex_alu_sl2 = ex_rs2_imm[2] ? {ex_alu_sl1[27:0], 4'b0} : ex_alu_sl1;
    wire [31:0] ex_alu_sl3 = ex_rs2_imm[3] ? {ex_alu_sl2[23:0], 8'b0} : ex_alu_sl2;
    wire [31:0] ex_alu_sl = ex_rs2_imm[4] ? {ex_alu_sl3[15:0], 16'b0} : ex_alu_sl3;
    wire [31:0] ex_alu_sr0 = ex_rs2_imm[0] ? {ex_alu_srs, ex_rs1_q[31:1]} : ex_rs1_q;
    wire [31:0] ex_alu_sr1 = ex_rs2_imm[1] ? {{2{ex_alu_srs}}, ex_alu_sr0[31:2]} : ex_alu_sr0;
    wire [31:0] ex_alu_sr2 = ex_rs2_imm[2] ? {{4{ex_alu_srs}}, ex_alu_sr1[31:4]} : ex_alu_sr1;
    wire [31:0] ex_alu_sr3 = ex_rs2_imm[3] ? {{8{ex_alu_srs}}, ex_alu_sr2[31:8]} : ex_alu_sr2;
    wire [31:0] ex_alu_sr = ex_rs2_imm[4] ? {{16{ex_alu_srs}}, ex_alu_sr3[31:16]} : ex_alu_sr3;
    // Branch unit: jumps are always taken; the target adder is separate from the link adder.
    wire ex_bru_cmp = ex_ins_is_j | (de_ins_is_beq & ex_alu_eq) | (de_ins_is_bne & ~ex_alu_eq)
                    | ((de_ins_is_blt | de_ins_is_bltu) & ex_alu_blt)
                    | ((de_ins_is_bge | de_ins_is_bgeu) & ~ex_alu_blt);
    wire [31:0] ex_bru_add_op0 = de_ins_is_jalr ? ex_rs1_q : pc_q;
    wire [31:0] ex_bru_add_op1 = ~ex_bru_cmp ? 32'd4
                               : de_ins_is_jal ? de_ins_imm_j
                               : de_ins_is_jalr ? de_ins_imm_i
                               : de_ins_imm_b;
    wire [31:0] ex_bru_pc = ex_bru_add_op0 + ex_bru_add_op1;
    // Load/store unit: the access covers the aligned word; strobes pick the lanes.
    wire       ex_ins_is_ls = de_ins_is_lx | de_ins_is_sx;
    wire [3:0] ex_lsu_sb_strb = 4'b0001 << ex_alu_add[1:0];
    wire [3:0] ex_lsu_sh_strb = ex_alu_add[1] ? 4'b1100 : 4'b0011;
    wire       ex_lsu_sz_mask_hi = de_ins_is_lw | de_ins_is_sw;
    wire       ex_lsu_sz_mask_lo = de_ins_is_lh | de_ins_is_lhu | de_ins_is_sh;
    wire [5:0] ex_cause = de_ins_is_lx ? 6'd4 : 6'd6;

    // ---- CSRs --------------------------------------------------------------------------------
    logic        csr_mie_q;   // mstatus.MIE
    logic        csr_mtie_q;  // mie.MTIE, stored and read back only
    logic        csr_meie_q;  // mie.MEIE
    logic        csr_mpie_q;  // mstatus.MPIE
    logic        csr_mcause_i_q;
    logic [5:0]  csr_mcause_c_q;
    wire  [31:0] csr_mstatus = 32'h0000_1800 | {24'd0, csr_mpie_q, 3'd0, csr_mie_q, 3'd0};  // MPP reads M
    wire  [31:0] csr_mie = {20'd0, csr_meie_q, 3'd0, csr_mtie_q, 7'd0};
    logic [31:0] csr_mtvec_q;
    logic [31:0] csr_mepc_q;
    wire  [31:0] csr_mcause = {csr_mcause_i_q, 25'd0, csr_mcause_c_q};
    wire  [31:0] csr_mip = irq_e ? 32'h0000_0800 : 32'd0;
    wire  [31:0] ex_csr_rs1 = de_ins_csr_i ? {27'd0, de_ins_rs1} : ex_rs1_q;
    wire  [31:0] ex_csr_rdata = csr_read(de_ins_csr);

    // ---- Write-back ----------------------------------------------------------------------------
    wire [5:0]  wb_cause = de_ins_is_lx ? 6'd5 : 6'd7;
    wire [7:0]  wb_lsu_lb = bus_rdata[8 * ex_alu_add[1:0] +: 8];
    wire [15:0] wb_lsu_lh = ex_alu_add[1] ? bus_rdata[31:16] : bus_rdata[15:0];
    wire [31:0] wb_lsu_rdata = de_ins_is_lb ? {{24{wb_lsu_lb[7]}}, wb_lsu_lb}
                             : de_ins_is_lbu ? {24'd0, wb_lsu_lb}
                             : de_ins_is_lh ? {{16{wb_lsu_lh[15]}}, wb_lsu_lh}
                             : de_ins_is_lhu ? {16'd0, wb_lsu_lh}
                             : de_ins_is_lw ? bus_rdata
                             : 32'd0;
    wire wb_alu_is_add = ex_ins_is_j | de_ins_is_addi | de_ins_is_add | de_ins_is_sub | de_ins_is_lui
                       | de_ins_is_auipc;
    wire wb_alu_is_slt = de_ins_is_slti | de_ins_is_sltiu | de_ins_is_slt | de_ins_is_sltu;
    wire wb_alu_is_sr = de_ins_is_srli | de_ins_is_srai | de_ins_is_srl | de_ins_is_sra;
    wire wb_gpr_we = at_wb & ~de_ins_is_inv & ~de_ins_is_bx & ~de_ins_is_sx & ~de_ins_is_fx
                   & ~de_ins_rd_eq_0 & ~wb_expt;
    // At most one term applies to an instruction that reaches WB.
    wire [31:0] wb_gpr_wdata = (wb_alu_is_add ? ex_alu_add[31:0] : 32'd0)
                             | (wb_alu_is_slt ? ex_alu_slt : 32'd0)
                             | (de_ins_is_xori | de_ins_is_xor ? ex_alu_xor : 32'd0)
                             | (de_ins_is_ori | de_ins_is_or ? ex_alu_or : 32'd0)
                             | (de_ins_is_andi | de_ins_is_and ? ex_alu_and : 32'd0)
                             | (de_ins_is_slli | de_ins_is_sll ? ex_alu_sl : 32'd0)
                             | (wb_alu_is_sr ? ex_alu_sr : 32'd0)
                             | (de_ins_is_lx ? wb_lsu_rdata : 32'd0)
                             | (de_ins_is_ex ? ex_csr_rdata : 32'd0);
    // The set and clear forms write only when their operand field names something.
    wire wb_csr_we = at_wb & (de_ins_is_csrrw | de_ins_is_csrrwi
                              | ((de_ins_is_csrrs | de_ins_is_csrrc | de_ins_is_csrrsi | de_ins_is_csrrci)
                                 & ~de_ins_rs1_eq_0));
    wire [31:0] wb_csr_wdata = de_ins_is_csrrw | de_ins_is_csrrwi ? ex_csr_rs1
                             : de_ins_is_csrrs | de_ins_is_csrrsi ? ex_csr_rdata | ex_csr_rs1
                             : de_ins_is_csrrc | de_ins_is_csrrci ? ex_csr_rdata & ~ex_csr_rs1
                             : 32'd0;
    wire wb_csr_we_mstatus = wb_csr_we & de_ins_is_csr_mstatus;
    wire wb_csr_we_mie = wb_csr_we & de_ins_is_csr_mie;
    wire wb_csr_we_mtvec = wb_csr_we & de_ins_is_csr_mtvec;
    wire wb_csr_we_mepc = wb_csr_we & de_ins_is_csr_mepc;
    wire wb_csr_we_mcause = wb_csr_we & de_ins_is_csr_mcause;

    // ---- Trap entry and return ---------------------------------------------------------------
    wire ie_from_if = ie_q == IF;
    wire ie_from_de = ie_q == DE;
    wire ie_from_ex = ie_q == EX;
    wire ie_from_wb = ie_q == WB;
    wire ie_expt_set = at_ie & (ie_from_if | (ie_from_de & ~de_ins_is_mret) | ie_from_ex | ie_from_wb);
    wire ie_expt_ret = at_ie & ie_from_de & de_ins_is_mret;
    // The CSR write interface: write-back (only in WB) and trap entry or return (only in IE)
    // merged into one enable and one value per field.
    wire        wi_csr_we_mstatus = wb_csr_we_mstatus | ie_expt_set | ie_expt_ret;
    wire        wi_csr_we_mepc = wb_csr_we_mepc | ie_expt_set;
    wire        wi_csr_we_mcause = wb_csr_we_mcause | ie_expt_set;
    wire        wi_csr_wdata_mie = (wb_csr_we_mstatus & wb_csr_wdata[3]) | (ie_expt_ret & csr_mpie_q);
    wire        wi_csr_wdata_mpie = (wb_csr_we_mstatus & wb_csr_wdata[7]) | (ie_expt_set & csr_mie_q)
                                  | ie_expt_ret;
    wire [31:0] wi_csr_wdata_mepc = wb_csr_we_mepc ? wb_csr_wdata : pc_q;
    wire        wi_csr_wdata_mcause_i = wb_csr_we_mcause ? wb_csr_wdata[31] : ie_from_if & if_irq_e;
    wire [5:0]  wi_csr_wdata_mcause_c = wb_csr_we_mcause ? wb_csr_wdata[5:0]
                                      : ie_from_if ? if_cause
                                      : ie_from_de ? de_cause
                                      : ie_from_ex ? ex_cause
                                      : wb_cause;

    // ---- Control -------------------------------------------------------------------------------
    assign if_irq_e = irq_e & csr_meie_q & csr_mie_q;
    assign if_expt = if_irq_e | if_unalign;
    assign de_expt = de_ins_is_inv | de_ins_is_ecall | de_ins_is_ebreak | de_ins_is_mret;
    assign ex_expt = ex_ins_is_ls & ((ex_alu_add[1:0] & {ex_lsu_sz_mask_hi,
                                                         ex_lsu_sz_mask_lo | ex_lsu_sz_mask_hi}) != 2'b00);
    assign wb_expt = at_wb & ex_ins_is_ls & bus_err;
    assign pc_nxt = ie_expt_set ? csr_mtvec_q
                  : ie_expt_ret ? csr_mepc_q
                  : {ex_bru_pc[31:1], ex_bru_pc[0] & ~de_ins_is_jalr};

    always_comb begin
        case (st_q)
            IDLE: st_nxt = IF;
            IF: st_nxt = if_expt ? IE : DE;
            DE: st_nxt = de_expt ? IE : EX;
            EX: st_nxt = ex_expt ? IE : WB;
            WB: st_nxt = wb_expt ? IE : IF;
            IE: st_nxt = IF;
            default: st_nxt = IDLE;
        endcase
    end

    // A fetch unless it traps; a load or store in EX unless misaligned.
    assign bus_en = (at_if & ~if_expt) | (at_ex & ex_ins_is_ls & ~ex_expt);
    assign bus_we = at_ex & de_ins_is_sx;
    assign bus_addr = at_if ? pc_q : at_ex ? ex_alu_add[31:0] : 32'd0;
    // Store data is replicated into every lane the strobes may select.
    assign bus_wdata = de_ins_is_sb ? {4{ex_rs2_q[7:0]}}
                     : de_ins_is_sh ? {2{ex_rs2_q[15:0]}}
                     : de_ins_is_sw ? ex_rs2_q
                     : 32'd0;
    assign bus_wstrb = de_ins_is_sb ? ex_lsu_sb_strb
                     : de_ins_is_sh ? ex_lsu_sh_strb
                     : de_ins_is_sw ? 4'b1111
                     : 4'b0000;

    // ---- Registers -------------------------------------------------------------------------------
    always_ff @(posedge clk or negedge rst_n) begin
        if (!rst_n) begin
            st_q <= IDLE;
            pc_q <= PC;
        end else begin
            st_q <= st_nxt;
            // The PC moves only after a completed instruction and at trap entry or return.
            if (at_ie | (at_wb & ~wb_expt)) pc_q <= pc_nxt;
        end
    end

    always_ff @(posedge clk) begin
        if (st_nxt == IE) ie_q <= st_q;
        if (at_de) begin
            bus_data_q <= bus_rdata;
            ex_rs1_q <= gpr_q[de_ins_rs1];
            ex_rs2_q <= gpr_q[de_ins_rs2];
        end
        if (wb_gpr_we) gpr_q[de_ins_rd] <= wb_gpr_wdata;
    end

    always_ff @(posedge clk) begin
        if (wi_csr_we_mstatus) begin
            csr_mie_q <= wi_csr_wdata_mie;
            csr_mpie_q <= wi_csr_wdata_mpie;
        end
        if (wb_csr_we_mie) begin
            csr_mtie_q <= wb_csr_wdata[7];
            csr_meie_q <= wb_csr_wdata[11];
        end
        if (wb_csr_we_mtvec) csr_mtvec_q <= wb_csr_wdata;
        if (wi_csr_we_mepc) csr_mepc_q <= wi_csr_wdata_mepc;
        if (wi_csr_we_mcause) begin
            csr_mcause_i_q <= wi_csr_wdata_mcause_i;
            csr_mcause_c_q <= wi_csr_wdata_mcause_c;
        end
    end

    // The read view of a CSR by number, for the CSR instructions and the host; 0 for any other.
    function automatic logic [31:0] csr_read(input logic [11:0] number);
        case (number)
            12'h300: return csr_mstatus;
            12'h304: return csr_mie;
            12'h305: return csr_mtvec_q;
            12'h341: return csr_mepc_q;
            12'h342: return csr_mcause;
            12'h344: return csr_mip;
            default: return 32'd0;
        endcase
    endfunction

    // ---- Access functions (the host's view; writes are deferred by the model class) -------------
    export "DPI-C" function cpu_get_pc;
    export "DPI-C" function cpu_set_pc;
    export "DPI-C" function cpu_get_st;
    export "DPI-C" function cpu_get_ins;
    export "DPI-C" function cpu_get_gpr;
    export "DPI-C" function cpu_set_gpr;
    export "DPI-C" function cpu_get_csr;
    export "DPI-C" function cpu_set_csr;

    function automatic int unsigned cpu_get_pc();
        return pc_q;
    endfunction

    function automatic int unsigned cpu_get_st();
        return {29'd0, st_q};
    endfunction

    function automatic int unsigned cpu_get_ins();
        return de_ins;
    endfunction

    // A new PC restarts the core with a fresh fetch; a misaligned one is refused.
    function automatic void cpu_set_pc(input int unsigned value);
        if (value[1:0] == 2'b00) begin
            pc_q = value;
            st_q = IDLE;
        end
    endfunction

    function automatic int unsigned cpu_get_gpr(input int unsigned n);
        return n >= 1 && n <= 31 ? gpr_q[n[4:0]] : 32'd0;
    endfunction

    function automatic void cpu_set_gpr(input int unsigned n, input int unsigned value);
        if (n >= 1 && n <= 31) gpr_q[n[4:0]] = value;
    endfunction

    function automatic int unsigned cpu_get_csr(input int unsigned number);
        return number[31:12] == 20'd0 ? csr_read(number[11:0]) : 32'd0;
    endfunction

    // The same field map as a CSR instruction's write; mip and unknown numbers are ignored.
    function automatic void cpu_set_csr(input int unsigned number, input int unsigned value);
        case (number)
            32'h300: begin
                csr_mie_q = value[3];
                csr_mpie_q = value[7];
            end
            32'h304: begin
                csr_meie_q = value[11];
                csr_mtie_q = value[7];
            end
            32'h305: csr_mtvec_q = value;
            32'h341: csr_mepc_q = value;
            32'h342: begin
                csr_mcause_i_q = value[31];
                csr_mcause_c_q = value[5:0];
            end
            default: ;
        endcase
    endfunction
endmodule
