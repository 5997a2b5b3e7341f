'use strict';
// The board's signals that always hold one value and so share one identifier in the waveform,
// each group by its paths below TOP. Besides these, each of TOP's ports shares with its namesake
// in tb, and every other signal has an identifier of its own.
const SHARED_GROUPS = [
  'tb.u_cpu.de_ins_is_inv_jx tb.u_cpu.de_ins_is_inv_fx',
  'tb.bus_we tb.u_but.we tb.u_cpu.bus_we tb.u_lcd.we tb.u_led.we tb.u_mem.we tb.u_rng.we',
  'tb.bus_wdata tb.u_but.wdata tb.u_cpu.bus_wdata tb.u_lcd.wdata tb.u_led.wdata tb.u_mem.wdata '
    + 'tb.u_rng.wdata',
  'tb.u_cpu.ex_rs1_pc tb.u_cpu.ex_alu_add_op0',
  'tb.bus_en tb.u_bus.bus_en tb.u_cpu.bus_en',
  'tb.bus_addr tb.u_bus.bus_addr tb.u_cpu.bus_addr tb.u_mem.addr',
  'tb.bus_wstrb tb.u_but.wstrb tb.u_cpu.bus_wstrb tb.u_lcd.wstrb tb.u_led.wstrb tb.u_mem.wstrb '
    + 'tb.u_rng.wstrb',
  'tb.sub_addr tb.u_but.addr tb.u_lcd.addr tb.u_led.addr tb.u_rng.addr',
  'tb.mem_en tb.u_bus.mem_en tb.u_mem.en',
  'tb.rng_en tb.u_bus.rng_en tb.u_rng.en',
  'tb.led_en tb.u_bus.led_en tb.u_led.en',
  'tb.lcd_en tb.u_bus.lcd_en tb.u_lcd.en',
  'tb.but_en tb.u_bus.but_en tb.u_but.en',
  'tb.u_but.wstrb_incomp tb.u_led.wstrb_incomp',
  'tb.u_but.sel_val tb.u_rng.sel_val',
  'tb.u_but.clr_ptm tb.u_but.u_ptm.wen',
  'tb.u_but.clr_stm tb.u_but.u_stm.wen',
  'tb.mem_rdata tb.u_bus.mem_rdata tb.u_mem.rdata tb.u_mem.rdata_q',
  'tb.mem_err tb.u_bus.mem_err tb.u_mem.err tb.u_mem.err_q',
  'tb.rng_err tb.u_bus.rng_err tb.u_rng.err tb.u_rng.err_q',
  'tb.led_err tb.u_bus.led_err tb.u_led.err tb.u_led.err_q',
  'tb.lcd_err tb.u_bus.lcd_err tb.u_lcd.err tb.u_lcd.err_q',
  'tb.but_err tb.u_bus.but_err tb.u_but.err',
  'tb.u_but.stm_q tb.u_but.u_stm.xtm',
  'tb.rng_rdata tb.u_bus.rng_rdata tb.u_rng.rdata tb.u_rng.lfsr_q',
  'tb.u_but.ptm_q tb.u_but.u_ptm.xtm',
  'clk_i tb.clk_i tb.u_bus.clk tb.u_but.clk tb.u_but.u_ptm.clk tb.u_but.u_stm.clk tb.u_cpu.clk '
    + 'tb.u_lcd.clk tb.u_led.clk tb.u_mem.clk tb.u_rng.clk',
  'rst_ni tb.rst_ni tb.u_bus.rst_n tb.u_but.rst_n tb.u_but.u_ptm.rst_n tb.u_but.u_stm.rst_n '
    + 'tb.u_cpu.rst_n tb.u_lcd.rst_n tb.u_led.rst_n tb.u_rng.rst_n',
  'led_r_o tb.led_r_o tb.u_led.led_r',
  'led_g_o tb.led_g_o tb.u_led.led_g',
  'led_b_o tb.led_b_o tb.u_led.led_b',
  'dip_switches_i tb.dip_switches_i tb.switch tb.u_but.switch',
  'tb.bus_rdata tb.u_bus.bus_rdata tb.u_cpu.bus_rdata',
  'tb.bus_err tb.u_bus.bus_err tb.u_cpu.bus_err',
  'tb.lcd_rdata tb.disp tb.u_bus.lcd_rdata tb.u_lcd.rdata tb.u_lcd.disp',
  'tb.but_rdata tb.u_bus.but_rdata tb.u_but.rdata',
  'tb.irq_e tb.u_but.irq tb.u_cpu.irq_e',
  'tb.push tb.u_but.push',
  'tb.u_but.ext_push tb.u_but.u_ptm.val',
  'tb.u_but.ext_switch tb.u_but.u_stm.val',
  'tb.led_rdata tb.u_bus.led_rdata tb.u_led.rdata',  // constant 0
  'tb.u_but.u_ptm.N tb.u_led.genblk3[0].genblk1[10].i',  // constant 10
  'tb.u_but.u_stm.N tb.u_led.genblk3[0].genblk1[8].i',  // constant 8
  'tb.u_cpu.irq_t tb.u_cpu.if_irq_t',  // constant 0
].map((group) => group.split(' ').map((path) => `TOP.${path}`));

module.exports = { SHARED_GROUPS };
