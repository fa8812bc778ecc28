@ Probe guest code for the translated-code tests: small functions at fixed offsets, each
@ showing one instruction class or edge, and a mixed one for the reference comparison.
.syntax unified
.arm
.text
.org 0x000
store_word:        @ 0x02200000
  str r1, [r0]
  bx lr
.org 0x040
push_nine:         @ 0x02200040
  push {r4-r11, lr}
  bx lr
.org 0x080
load_word:         @ 0x02200080
  ldr r1, [r0]
  bx lr
.org 0x0C0
store_half:        @ 0x022000C0
  strh r1, [r0]
  bx lr
.org 0x100
load_half:         @ 0x02200100
  ldrh r1, [r0]
  bx lr
.org 0x140
mul_eq:            @ 0x02200140
  muleq r1, r2, r3
  bx lr
.org 0x180
push_two:          @ 0x02200180
  push {r1, r2}
  bx lr
.org 0x1C0
adds_four:         @ 0x022001C0
  add r0, r0, #1
  add r0, r0, #2
  add r0, r0, #4
  add r0, r0, #8
  bx lr
.org 0x200
branch_eq:         @ 0x02200200
  beq 1f
  mov r0, #1
1:
  bx lr
.org 0x240
reg_call:          @ 0x02200240
  blx r3
  bx lr
.org 0x280
slice_loop:        @ 0x02200280
  mov r2, #3
1:
  subs r2, r2, #1
  bne 1b
  bx lr
.org 0x2C0
direct_call:       @ 0x022002C0
  push {lr}
  bl 0x02000440
  mov r0, r0, lsl #1
  pop {lr}
  bx lr
.org 0x300
store_byte:        @ 0x02200300
  strb r1, [r0, #1]!
  ldr r2, [r0, -r3, lsl #2]
  mla r4, r1, r2, r3
  bx lr
.org 0x340
mixed:             @ 0x02200340
  mov r4, r0
  movs r5, r1, lsl #3
  movs r6, r1, lsr #32
  movs r7, r2, asr #32
  movs r8, r2, rrx
  movs r9, r3, ror #7
  ands r10, r4, #0xF000000F
  orrs r11, r5, #0x3F0
  eors r12, r6, r7, lsl #1
  bics r4, r4, r8, asr #3
  mvns r5, r5, lsr #4
  tst r6, #0x80000000
  teq r7, r9, ror #1
  cmp r4, r5
  addeq r4, r4, #1
  addne r4, r4, #2
  subhs r5, r5, r4
  sublo r5, r5, #3
  rsbmi r6, r6, #0
  rsbpl r6, r6, #5
  eorvs r7, r7, #1
  eorvc r7, r7, #2
  orrhi r8, r8, #4
  orrls r8, r8, #8
  andge r9, r9, r10
  andlt r9, r9, r11
  bicgt r10, r10, #1
  bicle r10, r10, #2
  subs r11, r11, r12
  adc r12, r12, r11
  sbc r4, r4, r5, ror #9
  rsc r5, r5, r6, lsl #2
  mul r6, r4, r5
  mlane r7, r6, r4, r5
  ldr r8, =0xDEADBEEF
  ldr r9, [r0, #3]
  ldrb r10, [r0, #-5]
  ldrh r11, [r0, #1]
  ldrh r12, [r0, r3]
  str r4, [r0, #8]!
  strb r5, [r0], #-3
  strh r6, [r0, #6]
  strhne r7, [r0], r3
  ldr r1, [r0, r3, lsr #30]
  ldrbeq r2, [r0, r4, asr #28]
  stmdb sp!, {r0-r3, r12}
  ldmia sp!, {r4-r8}
  cmp r1, r2
  movlt r0, r1
  movge r0, r2
  bx lr
.ltorg
.org 0x500
add_words:         @ 0x02200500: r0 buffer, r1 word count, r2 addend
1:
  ldr r3, [r0]
  add r3, r3, r2
  str r3, [r0], #4
  subs r1, r1, #1
  bne 1b
  bx lr
.org 0x540
load_byte:         @ 0x02200540
  ldrb r1, [r0]
  bx lr
.org 0x580
store_byte_at:     @ 0x02200580
  strb r1, [r0]
  bx lr
.org 0x5C0
load_literal:      @ 0x022005C0, pool word at 0x022005C8
  ldr r1, =0x12345678
  bx lr
.ltorg
.org 0x1000
