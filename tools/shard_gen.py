#!/usr/bin/env python3
"""Generates the three C source units of one live-shard code bank.

Input: a bank description (page, functions with their generator numbers and instruction
counts, marked slice-point back-edges) and the guest bytes of the bank's page. Output:
<bank>.c (translated functions), <bank>_live.c (exports and bank record) and
<bank>_dispatch.c (dispatch, validation and closure tables with the guest bytes).

An instruction outside the translated subset stops the generator with a message naming the
bank, the address and the kind; nothing is written then.
"""
import argparse
import hashlib
import os
import re
import sys

CODEGEN_VERSION = 3
RECORD_VERSION = 6
PAGE_SIZE = 4096

COND_NAMES = ["eq", "ne", "hs", "lo", "mi", "pl", "vs", "vc", "hi", "ls", "ge", "lt", "gt",
              "le", "al"]
DP_NAMES = ["and", "eor", "sub", "rsb", "add", "adc", "sbc", "rsc", "tst", "teq", "cmp",
            "cmn", "orr", "mov", "bic", "mvn"]
LOGICAL = {0, 1, 8, 9, 12, 13, 14, 15}
TESTS = {8, 9, 10, 11}


class GenError(Exception):
    pass


# ---------------------------------------------------------------------------------------
# Bank description

class Function:
    def __init__(self, number, start, count):
        self.number = number
        self.start = start
        self.count = count

    @property
    def end(self):
        return self.start + 4 * self.count


class Bank:
    def __init__(self):
        self.page = None
        self.functions = []
        self.slices = set()
        self.backward_slices = None  # mark every backward local branch, expecting this many
        self.calls = None            # expected number of direct call sites, when given
        self.source = None  # where the real image's bytes come from (used by shard_rom.py)

    @property
    def name(self):
        return "nds_live_arm9_%08x" % self.page


def parse_int(text, what, path, lineno):
    try:
        return int(text, 0)
    except ValueError:
        raise GenError("%s:%d: %s is not a number: %s" % (path, lineno, what, text))


def read_description(path):
    bank = Bank()
    try:
        with open(path, "r", encoding="utf-8") as f:
            lines = f.read().splitlines()
    except UnicodeDecodeError:
        raise GenError("%s: not UTF-8 text" % path)
    given = set()
    for lineno, raw in enumerate(lines, 1):
        line = raw.split("#", 1)[0].strip()
        if not line:
            continue
        words = line.split()
        key = words[0]
        once = key if key != "slice" or words[1:2] != ["backward"] else "slice backward"
        if once in ("page", "calls", "source", "slice backward"):
            if once in given:
                raise GenError("%s:%d: %s given twice" % (path, lineno, once))
            given.add(once)
        if key == "page" and len(words) == 2:
            bank.page = parse_int(words[1], "page", path, lineno)
        elif key == "function" and len(words) == 4:
            bank.functions.append(Function(parse_int(words[1], "function number", path, lineno),
                                           parse_int(words[2], "function start", path, lineno),
                                           parse_int(words[3], "instruction count", path,
                                                     lineno)))
        elif key == "slice" and len(words) == 3 and words[1] == "backward":
            bank.backward_slices = parse_int(words[2], "slice count", path, lineno)
            if bank.backward_slices < 0:
                raise GenError("%s:%d: slice count is negative" % (path, lineno))
        elif key == "slice" and len(words) == 2:
            bank.slices.add(parse_int(words[1], "slice address", path, lineno))
        elif key == "calls" and len(words) == 2:
            bank.calls = parse_int(words[1], "call count", path, lineno)
            if bank.calls < 0:
                raise GenError("%s:%d: call count is negative" % (path, lineno))
        elif key == "source" and len(words) == 2:
            bank.source = words[1]
        else:
            raise GenError("%s:%d: unknown line: %s" % (path, lineno, raw.strip()))
    check_description(bank, path)
    return bank


def check_description(bank, path):
    if bank.page is None:
        raise GenError("%s: no page line" % path)
    if bank.page % PAGE_SIZE or not 0 <= bank.page <= 0xFFFFF000:
        raise GenError("%s: page 0x%x is not a 4 KiB guest page" % (path, bank.page))
    if not bank.functions:
        raise GenError("%s: no function lines" % path)
    numbers = set()
    prev_start, prev_end = None, bank.page
    for fn in bank.functions:
        if fn.start % 4:
            raise GenError("%s: function 0x%08X is not word aligned" % (path, fn.start))
        if fn.count < 1:
            raise GenError("%s: function 0x%08X has no instructions" % (path, fn.start))
        if prev_start is not None and fn.start < prev_start:
            raise GenError("%s: function 0x%08X is listed after a higher one"
                           % (path, fn.start & 0xFFFFFFFF))
        if fn.start < prev_end or fn.end > bank.page + PAGE_SIZE:
            raise GenError("%s: function 0x%08X overlaps another or leaves the page"
                           % (path, fn.start & 0xFFFFFFFF))
        if fn.number in numbers or fn.number < 0:
            raise GenError("%s: function number %d is used twice or negative"
                           % (path, fn.number))
        numbers.add(fn.number)
        prev_start, prev_end = fn.start, fn.end
    for s in sorted(bank.slices):
        if not any(fn.start <= s < fn.end for fn in bank.functions):
            raise GenError("%s: slice 0x%08X is not an instruction of the bank"
                           % (path, s & 0xFFFFFFFF))
        if s % 4:
            raise GenError("%s: slice 0x%08X is not an instruction start" % (path, s))


# ---------------------------------------------------------------------------------------
# Decoding: each translated instruction becomes a dict with its kind and fields.

def bits(w, hi, lo):
    return (w >> lo) & ((1 << (hi - lo + 1)) - 1)


def sign_extend(v, width):
    return v - (1 << width) if v & (1 << (width - 1)) else v


def decode(w, p):
    """Returns the instruction record, or raises GenError naming the kind refused."""
    cond = w >> 28
    if cond == 0xF:
        raise GenError("unconditional-space instruction (BLX immediate, PLD and others)")
    op = bits(w, 27, 25)
    d = {"cond": cond, "word": w}
    if (w & 0x0FFFFFD0) == 0x012FFF10:
        rm = w & 15
        if rm == 15:
            raise GenError("BX or BLX through r15")
        d.update(kind="blx_reg" if w & 0x20 else "bx", rm=rm)
        return d
    if op == 0b101:
        target = (p + 8 + (sign_extend(w & 0xFFFFFF, 24) << 2)) & 0xFFFFFFFF
        d.update(kind="bl" if w & (1 << 24) else "b", target=target)
        return d
    if op == 0b000 and (w & 0x90) == 0x90:
        return decode_extra(w, d)
    if op in (0b000, 0b001):
        return decode_dp(w, d)
    if op in (0b010, 0b011):
        return decode_single(w, d)
    if op == 0b100:
        return decode_block(w, d)
    if op in (0b110, 0b111):
        raise GenError("coprocessor instruction or software interrupt")
    raise GenError("unknown instruction")


def decode_extra(w, d):
    sh = bits(w, 6, 5)
    if sh == 0:
        if (w & 0x0FC000F0) == 0x00000090:
            if w & (1 << 20):
                raise GenError("flag-setting multiply")
            rd, rn, rs, rm = bits(w, 19, 16), bits(w, 15, 12), bits(w, 11, 8), w & 15
            if 15 in (rd, rs, rm) or (w & (1 << 21) and rn == 15):
                raise GenError("multiply naming r15")
            d.update(kind="mla" if w & (1 << 21) else "mul", rd=rd, rn=rn, rs=rs, rm=rm)
            return d
        raise GenError("long multiply or swap")
    if sh != 1:
        raise GenError("signed or doubleword load/store")
    pre, up, imm, wb, load = (bool(w & (1 << b)) for b in (24, 23, 22, 21, 20))
    rn, rd = bits(w, 19, 16), bits(w, 15, 12)
    d.update(kind="ldrh" if load else "strh", pre=pre, up=up, rn=rn, rd=rd,
             writeback=(not pre) or wb)
    if not pre and wb:
        raise GenError("halfword transfer with both post-indexing and write-back")
    if imm:
        d.update(offset_imm=(bits(w, 11, 8) << 4) | (w & 15), rm=None)
    else:
        if bits(w, 11, 8):
            raise GenError("malformed halfword transfer")
        d.update(offset_imm=None, rm=w & 15, shift=(0, 0))
    return check_single(d)


def decode_dp(w, d):
    opcode, s = bits(w, 24, 21), bool(w & (1 << 20))
    rn, rd = bits(w, 19, 16), bits(w, 15, 12)
    if opcode in TESTS and not s:
        raise GenError("status-register transfer or miscellaneous instruction")
    if w & (1 << 25):
        rot = bits(w, 11, 8) * 2
        value = ((w & 0xFF) >> rot | (w & 0xFF) << (32 - rot)) & 0xFFFFFFFF if rot else w & 0xFF
        d.update(imm=value, imm_carry=(value >> 31) if rot else None)
    else:
        if w & 0x10:
            raise GenError("data processing with a register-specified shift")
        d.update(imm=None, rm=w & 15, shift=(bits(w, 6, 5), bits(w, 11, 7)))
    if s and opcode not in LOGICAL and opcode not in (2, 10):
        raise GenError("flag-setting %s" % DP_NAMES[opcode].upper())
    if rd == 15 and opcode not in TESTS:
        raise GenError("data processing that writes r15")
    d.update(kind="dp", opcode=opcode, s=s, rn=rn, rd=rd)
    return d


def decode_single(w, d):
    if (w & (1 << 25)) and (w & 0x10):
        raise GenError("undefined instruction")
    pre, up, byte, wb, load = (bool(w & (1 << b)) for b in (24, 23, 22, 21, 20))
    if not pre and wb:
        raise GenError("user-mode load/store (LDRT, STRT)")
    rn, rd = bits(w, 19, 16), bits(w, 15, 12)
    kind = ("ldrb" if byte else "ldr") if load else ("strb" if byte else "str")
    d.update(kind=kind, pre=pre, up=up, rn=rn, rd=rd, writeback=(not pre) or wb)
    if w & (1 << 25):
        d.update(offset_imm=None, rm=w & 15, shift=(bits(w, 6, 5), bits(w, 11, 7)))
    else:
        d.update(offset_imm=w & 0xFFF, rm=None)
    return check_single(d)


def check_single(d):
    load = d["kind"].startswith("ldr")
    if d["rd"] == 15:
        raise GenError("load into r15" if load else "store of r15")
    if d["rm"] == 15:
        raise GenError("load/store with an r15 offset register")
    if d["writeback"] and d["rn"] == 15:
        raise GenError("load/store writing back r15")
    if d["writeback"] and d["rn"] == d["rd"]:
        raise GenError("load/store writing back its own data register")
    return d


def decode_block(w, d):
    pre, up, psr, wb, load = (bool(w & (1 << b)) for b in (24, 23, 22, 21, 20))
    rn, regs = bits(w, 19, 16), [r for r in range(16) if w & (1 << r)]
    if psr:
        raise GenError("block transfer of user registers or with a CPSR load")
    if not (wb and ((load and not pre and up) or (not load and pre and not up))):
        raise GenError("block transfer other than STMDB and LDMIA with write-back")
    if not regs or rn == 15 or rn in regs:
        raise GenError("block transfer with an empty list or its base in the list")
    if 15 in regs:
        raise GenError("load into r15" if load else "store of r15")
    d.update(kind="ldm" if load else "stm", rn=rn, regs=regs)
    return d


# ---------------------------------------------------------------------------------------
# C emission

def hex8(v):
    return "0x%08Xu" % (v & 0xFFFFFFFF)


def timing_word(p):
    return 0x08120301 if p % 32 == 24 else 0x08120101


def reg(r, p):
    """An operand read of register r in the instruction at p."""
    return hex8(p + 8) if r == 15 else "g_cpu.r[%d]" % r


def shifted(rm, shift, p):
    """(value expression, carry expression or None when the shifter leaves C alone)."""
    kind, amount = shift
    v = reg(rm, p)
    if kind == 0:
        if amount == 0:
            return v, None
        return "(%s << %d)" % (v, amount), "((%s >> %d) & 1u)" % (v, 32 - amount)
    if kind == 1:
        if amount == 0:
            return "0u", "(%s >> 31)" % v
        return "(%s >> %d)" % (v, amount), "((%s >> %d) & 1u)" % (v, amount - 1)
    if kind == 2:
        if amount == 0:
            return "(uint32_t)((int32_t)%s >> 31)" % v, "(%s >> 31)" % v
        return "(uint32_t)((int32_t)%s >> %d)" % (v, amount), "((%s >> %d) & 1u)" % (v, amount - 1)
    if amount == 0:
        return "((live_carry() << 31) | (%s >> 1))" % v, "(%s & 1u)" % v
    return "live_ror(%s, %d)" % (v, amount), "((%s >> %d) & 1u)" % (v, amount - 1)


def emit_dp(d, p):
    out = []
    op = d["opcode"]
    if d["imm"] is not None:
        b, carry = hex8(d["imm"]), (str(d["imm_carry"]) + "u" if d["imm_carry"] is not None
                                    else None)
    else:
        b, carry = shifted(d["rm"], d["shift"], p)
    out.append("uint32_t b = %s;" % b)
    if op not in (13, 15):
        out.append("uint32_t a = %s;" % reg(d["rn"], p))
    expr = {0: "a & b", 1: "a ^ b", 2: "a - b", 3: "b - a", 4: "a + b",
            5: "a + b + live_carry()", 6: "a - b - (live_carry() ^ 1u)",
            7: "b - a - (live_carry() ^ 1u)", 8: "a & b", 9: "a ^ b", 10: "a - b",
            12: "a | b", 13: "b", 14: "a & ~b", 15: "~b"}[op]
    out.append("uint32_t res = %s;" % expr)
    if d["s"]:
        if op in (2, 10):
            out.append("arm_set_nzcv_sub(a, b, res);")
        else:
            if carry is not None:
                out.append("uint32_t sc = %s;" % carry)
                out.append("arm_set_nzc_logic(res, sc);")
            else:
                out.append("arm_set_nzc_logic(res, live_carry());")
    if op not in TESTS:
        out.append("g_cpu.r[%d] = res;" % d["rd"])
    out.append("g_cpu.r[15] = %s;" % hex8(p + 4))
    out.append("below = live_charge(f);")
    return out


def emit_mul(d, p):
    acc = d["kind"] == "mla"
    out = ["uint32_t s = g_cpu.r[%d];" % d["rs"],
           "runtime_mul_cycles(s, 1u, %du);" % (1 if acc else 0),
           "uint32_t res = g_cpu.r[%d] * g_cpu.r[%d]%s;"
           % (d["rm"], d["rs"], " + " + reg(d["rn"], p) if acc else "")]
    out += ["g_cpu.r[%d] = res;" % d["rd"], "g_cpu.r[15] = %s;" % hex8(p + 4),
            "below = live_charge(f + 1u);"]
    return out


def fixed_region(a):
    """The fixed fast-path window of a guest address known when the bank is generated."""
    if 0x02000000 <= a <= 0x02FFFFFF:
        return "&g_busf_main"
    if 0x03000000 <= a <= 0x037FFFFF:
        return "&g_busf_wram_lo"
    if 0x03800000 <= a <= 0x03FFFFFF:
        return "&g_busf_wram_hi"
    return "NULL"


def bus_routines(reads, writes):
    """The bank's fast-path routines, for the sizes it loads and stores with."""
    out = []
    for size in sorted(reads, reverse=True):
        out.append("LIVE_BUS_ROUTINE uint32_t bus_read_u%d(uint32_t a) {" % (8 * size))
        out.append("  return live_read(a, %du, live_fixed_region(a));" % size)
        out.append("}")
    for size in sorted(writes, reverse=True):
        out.append("LIVE_BUS_ROUTINE void bus_write_u%d(uint32_t a, uint%d_t v) {"
                   % (8 * size, 8 * size))
        out.append("  live_write(a, v, %du);" % size)
        out.append("}")
    return out + [""] if out else out


def emit_single(d, p, ctx):
    out = []
    kind = d["kind"]
    size = 1 if kind.endswith("b") else 2 if kind.endswith("h") else 4
    sign = "+" if d["up"] else "-"
    literal = d["rn"] == 15 and d["rm"] is None
    if literal:
        off = d["offset_imm"] if d["up"] else -d["offset_imm"]
        out.append("uint32_t a = %s;" % hex8(p + 8 + off))
    else:
        out.append("uint32_t base = %s;" % reg(d["rn"], p))
        if d["rm"] is None:
            out.append("uint32_t off = %s;" % hex8(d["offset_imm"]))
        else:
            out.append("uint32_t off = %s;" % shifted(d["rm"], d["shift"], p)[0])
        out.append("uint32_t moved = base %s off;" % sign)
        out.append("uint32_t a = %s;" % ("moved" if d["pre"] else "base"))
    if kind.startswith("str"):
        mask = {4: "~3u", 2: "~1u", 1: "~0u"}[size]
        vexpr = {4: "g_cpu.r[%d]", 2: "g_cpu.r[%d] & 0xFFFFu", 1: "g_cpu.r[%d] & 0xFFu"}[size]
        out.append("uint32_t v = %s;" % (vexpr % d["rd"]))
        out.append("uint32_t at = a & %s;" % mask)
        out.append("live_trace_store(%s, at, v, %du);" % (hex8(p), size))
        out.append("uint32_t dc = live_data_cycles(a, %du, 0u);" % size)
        out.append("bus_write_u%d(at, (uint%d_t)v);" % (size * 8, size * 8))
        ctx["writes"].add(size)
    else:
        out.append("uint32_t dc = live_data_cycles(a, %du, 0u);" % size)
        at = {4: "a & ~3u", 2: "a & ~1u", 1: "a"}[size]
        if literal:
            # The pool's address is known now, and with it the window past the two TCMs.
            pool = (p + 8 + (d["offset_imm"] if d["up"] else -d["offset_imm"])) & 0xFFFFFFFF
            read = "live_read(%s, %du, %s)" % (at, size, fixed_region(pool))
        else:
            read = "bus_read_u%d(%s)" % (8 * size, at)
            ctx["reads"].add(size)
        rotate = {4: "8u * (a & 3u)", 2: "8u * (a & 1u)", 1: None}[size]
        out.append("uint32_t v = %s;" % ("live_ror(%s, %s)" % (read, rotate) if rotate else read))
        out.append("g_cpu.r[%d] = v;" % d["rd"])
    if d["writeback"] and not literal:
        out.append("g_cpu.r[%d] = moved;" % d["rn"])
    out.append("g_cpu.r[15] = %s;" % hex8(p + 4))
    out.append("below = live_charge(live_mem_charge(f, dc));")
    return out


def emit_block(d, p, ctx):
    n = len(d["regs"])
    out = ["uint32_t base = g_cpu.r[%d];" % d["rn"], "uint32_t dc = 0;", "uint32_t at;"]
    first = "base - %du" % (4 * n) if d["kind"] == "stm" else "base"
    for k, r in enumerate(d["regs"]):
        out.append("at = (%s + %du) & ~3u;" % (first, 4 * k))
        if d["kind"] == "stm":
            out.append("live_trace_store(%s, at, g_cpu.r[%d], 4u);" % (hex8(p), r))
            out.append("dc += live_data_cycles(at, 4u, %du);" % (1 if k else 0))
            out.append("bus_write_u32(at, g_cpu.r[%d]);" % r)
            ctx["writes"].add(4)
        else:
            ctx["reads"].add(4)
            out.append("dc += live_data_cycles(at, 4u, %du);" % (1 if k else 0))
            out.append("g_cpu.r[%d] = bus_read_u32(at);" % r)
    out.append("g_cpu.r[%d] = base %s %du;" % (d["rn"], "-" if d["kind"] == "stm" else "+", 4 * n))
    out.append("g_cpu.r[15] = %s;" % hex8(p + 4))
    out.append("below = live_charge(live_mem_charge(f, dc));")
    return out


UNWIND = "if (g_nds_unwinding) return;"


def after_call(n):
    """Steps 6 to 9 of a direct call, once the runtime has run the callee."""
    return [UNWIND,
            "if (g_cpu.r[15] != %s) { runtime_call_cancel_return(%s); return; }" % (n, n),
            "if (g_runtime_cycles >= g_nds_fast_limit) { runtime_tick_slow(0u); %s }" % UNWIND]


def emit_transfer(d, p, ctx):
    bank, fn, cells = ctx["bank"], ctx["fn"], ctx["cells"]
    n = hex8(p + 4)
    kind = d["kind"]
    if kind == "b":
        t = d["target"]
        target = hex8(t)
        if fn.start <= t < fn.end:
            if p in bank.slices:
                if t > p:
                    raise GenError("slice point at a forward branch")
                ctx["labels"].add(t)
                return ["g_cpu.r[15] = %s;" % target,
                        "if (g_runtime_deep_trace) runtime_trace_event_slow(LIVE_TRACE_SLICE, "
                        "%s, %s, 0u, 0u);" % (hex8(p), target),
                        "live_charge(arm9_refill_cycles(%s));" % target, UNWIND,
                        "if (runtime_slice_yield()) { g_cpu.r[15] = %s; return; }" % target,
                        "goto L_%08X;" % t]
            # The selection would pick the target's case: go there, past its yield check
            # when the refill was charged here and no report was made.
            ctx["labels"].add(t)
            ctx["skips"].add(t)
            return ["g_cpu.r[15] = %s;" % target,
                    "below = live_charge(arm9_refill_cycles(%s));" % target, UNWIND,
                    "if (g_runtime_live_transfer_trace) {",
                    "  runtime_live_transfer_slow(%s, %s, LIVE_XFER_BRANCH);" % (hex8(p), target),
                    "  goto L_%08X;" % t, "}",
                    "if (below) goto S_%08X;" % t, "goto L_%08X;" % t]
        sibling = next((s for s in bank.functions if s.start <= t < s.end), None)
        if sibling is None:
            raise GenError("branch to 0x%08X outside the bank's functions" % t)
        if p in bank.slices:
            raise GenError("slice point at a branch into another function")
        return ["g_cpu.r[15] = %s;" % target,
                "live_charge(arm9_refill_cycles(%s));" % target, UNWIND,
                "live_transfer_report(%s, %s, LIVE_XFER_BRANCH);" % (hex8(p), target),
                "%s_afunc_%08X();" % (bank.name, sibling.start), "return;"]
    if kind == "bl":
        t = d["target"]
        if bank.page <= t < bank.page + PAGE_SIZE:
            raise GenError("call to 0x%08X inside the bank" % t)
        cells.append((p, t))
        target = hex8(t)
        return ["static LiveLinkCell _lnk_%08X_c = {{0u, 0u, 0u, %s, 0u, 0u, 0u, 0u}};"
                % (p, target),
                "g_cpu.r[14] = %s;" % n, "g_cpu.r[15] = %s;" % target,
                "runtime_call_push_return(%s);" % n,
                "live_charge(arm9_refill_cycles(%s));" % target, UNWIND,
                "live_transfer_report(%s, %s, LIVE_XFER_CALL);" % (hex8(p), target),
                "runtime_link_call(&_lnk_%08X_c);" % p] + after_call(n)
    if kind == "blx_reg":
        return ["uint32_t t = g_cpu.r[%d];" % d["rm"],
                "g_cpu.r[14] = %s;" % n,
                "if (t & 1u) { g_cpu.r[15] = t & ~1u; runtime_call_push_return(%s); "
                "g_cpu.cpsr |= LIVE_CPSR_T; }" % n,
                "else { g_cpu.r[15] = t & ~3u; runtime_call_push_return(%s); "
                "g_cpu.cpsr &= ~(uint32_t)LIVE_CPSR_T; }" % n,
                "live_charge(arm9_refill_cycles(t));", UNWIND,
                "live_transfer_report(%s, t, LIVE_XFER_REG_CALL);" % hex8(p),
                "runtime_dispatch_with_exchange(t);"] + after_call(n)
    # bx
    return ["uint32_t t = g_cpu.r[%d];" % d["rm"],
            "uint32_t np;",
            "if (t & 1u) { np = t & ~1u; g_cpu.cpsr |= LIVE_CPSR_T; }",
            "else { np = t & ~3u; g_cpu.cpsr &= ~(uint32_t)LIVE_CPSR_T; }",
            "g_cpu.r[15] = np;",
            "live_charge(arm9_refill_cycles(t));", UNWIND,
            "if (runtime_call_should_return(np)) return;",
            "live_transfer_report(%s, t, LIVE_XFER_RETURN);" % hex8(p),
            "runtime_dispatch_with_exchange(t);", "return;"]


TRANSFERS = {"b", "bl", "bx", "blx_reg"}


def emit_instruction(d, p, ctx):
    """The C lines of one case: entry steps, condition, body, charge, unwinding check."""
    lines = ["g_cpu.r[15] = %s;" % hex8(p),
             "if (live_yield()) return;",
             "live_count();"]
    transfer = d["kind"] in TRANSFERS
    code = "live_code_cycles(%s, 0x%08Xu)" % (hex8(p), timing_word(p))
    if transfer and d["cond"] == 14:
        lines.append("(void)%s;" % code)
    else:
        lines.append("uint32_t f = %s;" % code)
    if transfer:
        body = emit_transfer(d, p, ctx)
    elif d["kind"] == "dp":
        body = emit_dp(d, p)
    elif d["kind"] in ("mul", "mla"):
        body = emit_mul(d, p)
    elif d["kind"] in ("ldm", "stm"):
        body = emit_block(d, p, ctx)
    else:
        body = emit_single(d, p, ctx)
    # below: this instruction's last act was a charge added inline (transfers that call on
    # after their charge leave it 0).
    lines.append("int below = 0;")
    if d["cond"] == 14:
        lines += body
    else:
        lines.append("if (live_cond(0x%Xu)) {" % d["cond"])
        lines += ["  " + b for b in body]
        lines.append("} else {")
        lines += ["  g_cpu.r[15] = %s;" % hex8(p + 4), "  below = live_charge(f);"]
        lines.append("}")
    lines.append(UNWIND)
    if p + 4 < ctx["fn"].end:
        ctx["skips"].add(p + 4)
        lines.append("if (below) goto S_%08X;" % (p + 4))
    elif not any("goto S_" in b for b in body):
        lines = [b.replace("below = live_charge", "live_charge") for b in lines
                 if b != "int below = 0;"]
    return lines


def word_at(page_bytes, bank, addr):
    off = addr - bank.page
    return int.from_bytes(page_bytes[off:off + 4], "little")


def function_bytes(page_bytes, bank, fn):
    return page_bytes[fn.start - bank.page:fn.end - bank.page]


def decode_bank(bank, page_bytes):
    """Every instruction of every function, by address; marks the backward slice points."""
    decoded = {}
    for fn in bank.functions:
        for k in range(fn.count):
            p = fn.start + 4 * k
            w = word_at(page_bytes, bank, p)
            try:
                decoded[p] = (w, decode(w, p))
            except GenError as e:
                raise GenError("%s: cannot translate 0x%08X at 0x%08X: %s"
                               % (bank.name, w, p, e))
    if bank.backward_slices is not None:
        found = {p for fn in bank.functions for p in range(fn.start, fn.end, 4)
                 if decoded[p][1]["kind"] == "b" and fn.start <= decoded[p][1]["target"] <= p}
        if len(found) != bank.backward_slices:
            raise GenError("%s: expected %d backward branches to mark, found %d"
                           % (bank.name, bank.backward_slices, len(found)))
        bank.slices |= found
    for s in bank.slices:
        if decoded[s][1]["kind"] != "b":
            raise GenError("%s: slice 0x%08X is not a branch" % (bank.name, s))
    return decoded


def emit_function(bank, fn, decoded, cells, bus):
    ctx = {"bank": bank, "fn": fn, "cells": cells, "labels": set(), "skips": set(),
           "reads": bus["reads"], "writes": bus["writes"]}
    cases = []
    for k in range(fn.count):
        p = fn.start + 4 * k
        w, d = decoded[p]
        try:
            body = emit_instruction(d, p, ctx)
        except GenError as e:
            raise GenError("%s: cannot translate 0x%08X at 0x%08X: %s"
                           % (bank.name, w, p, e))
        cases.append((p, w, d, body))
    out = ["void %s_afunc_%08X(void) {" % (bank.name, fn.start), "  for (;;) {",
           "    switch (g_cpu.r[15]) {"]
    for i, (p, w, d, body) in enumerate(cases):
        label = "L_%08X: " % p if p in ctx["labels"] else ""
        out.append("    case %s: %s{ /* %08X %s */" % (hex8(p), label, w, describe(d)))
        if p in ctx["skips"]:
            # Entered here with the cycle counter known to be below the fast limit.
            body = body[:2] + ["S_%08X: " % p + body[2]] + body[3:]
        out += ["      " + b for b in body]
        out.append("    }")
        if i + 1 < len(cases):
            out.append("      LIVE_FALLTHROUGH;")
    out += ["      return;", "    default:", "      runtime_dispatch_bad_entry(g_cpu.r[15]);",
            "      return;", "    }", "  }", "}", ""]
    return out


def describe(d):
    k = d["kind"]
    name = DP_NAMES[d["opcode"]] + ("s" if d["s"] and d["opcode"] not in TESTS else "") \
        if k == "dp" else k
    return name + (COND_NAMES[d["cond"]] if d["cond"] != 14 else "")


def generate(bank, page_bytes, rom_sha1):
    name = bank.name
    header = ["/* Generated by tools/shard_gen.py for %s. Do not edit. */" % name,
              "#include \"shards/live_translated.h\"", ""]
    cells = []
    bus = {"reads": set(), "writes": set()}
    decoded = decode_bank(bank, page_bytes)
    functions = []
    for fn in bank.functions:
        functions += emit_function(bank, fn, decoded, cells, bus)
    main = list(header) + bus_routines(bus["reads"], bus["writes"])
    main += ["void %s_afunc_%08X(void);" % (name, fn.start) for fn in bank.functions] + [""]
    main += functions
    if bank.calls is not None and len(cells) != bank.calls:
        raise GenError("%s: expected %d direct calls, found %d" % (bank.name, bank.calls,
                                                                   len(cells)))

    disp = ["/* Generated by tools/shard_gen.py for %s. Do not edit. */" % name,
            "#include \"shards/live_bank.h\"", ""]
    disp += ["void %s_afunc_%08X(void);" % (name, fn.start) for fn in bank.functions] + [""]

    def byte_array(sym, data):
        rows = ["static const uint8_t %s[%d] = {" % (sym, len(data))]
        for i in range(0, len(data), 16):
            rows.append("  " + ", ".join("0x%02X" % b for b in data[i:i + 16]) + ",")
        rows.append("};")
        return rows

    closure = "g_validation_closure_%s_" % name
    for i, fn in enumerate(bank.functions):
        disp += byte_array("g_validation_closure_%s__%d_bytes" % (name, i),
                           function_bytes(page_bytes, bank, fn))
    disp.append("static const LiveCodeRange %s[%d] = {" % (closure, len(bank.functions)))
    for i, fn in enumerate(bank.functions):
        disp.append("  {%s, %du, g_validation_closure_%s__%d_bytes}," % (hex8(fn.start),
                                                                          4 * fn.count, name, i))
    disp += ["};", ""]
    for fn in bank.functions:
        v = "g_validation_%s__%d" % (name, fn.number)
        disp += byte_array(v + "_bytes", function_bytes(page_bytes, bank, fn))
        disp += ["static const LiveValidation %s = {%s, %du, %s_bytes, %s, %du};"
                 % (v, hex8(fn.start), 4 * fn.count, v, closure, len(bank.functions)), ""]
    rows = sum(fn.count for fn in bank.functions)
    disp.append("const LiveDispatchEntry g_dispatch_%s[%d] = {" % (name, rows))
    for fn in bank.functions:
        for k in range(fn.count):
            disp.append("  {%s, 0u, %s_afunc_%08X, &g_validation_%s__%d},"
                        % (hex8(fn.start + 4 * k), name, fn.start, name, fn.number))
    disp += ["};", "const uint32_t g_dispatch_%s_len = %du;" % (name, rows), ""]

    code = [bytes(function_bytes(page_bytes, bank, fn)) for fn in bank.functions]
    content = hashlib.sha1()
    content.update(name.encode())
    for fn, c in zip(bank.functions, code):
        content.update(fn.start.to_bytes(4, "little") + len(c).to_bytes(4, "little") + c)
    generation = hashlib.sha1()
    generation.update(("nds-live-codegen-%d\n%s\n%s\n" % (CODEGEN_VERSION, name, rom_sha1))
                      .encode())
    generation.update("\n".join(main + disp).encode())

    live = ["/* Generated by tools/shard_gen.py for %s. Do not edit. */" % name,
            "#include \"shards/live_bank.h\"", "",
            "extern const LiveDispatchEntry g_dispatch_%s[];" % name,
            "extern const uint32_t g_dispatch_%s_len;" % name, "",
            "static const char k_bank_name[] = \"%s\";" % name,
            "static const char k_content_digest[] = \"%s\";" % content.hexdigest()[:20],
            "static const char k_expected_rom_sha1[] = \"%s\";" % rom_sha1,
            "static const char k_generation_id[] = \"%s\";" % generation.hexdigest(), "",
            "LiveBankInfo* nds_live_bank_info(void) {",
            "  static LiveBankInfo info;",
            "  info.record_version = %du;" % RECORD_VERSION,
            "  info.codegen_version = %du;" % CODEGEN_VERSION,
            "  info.bank_name = k_bank_name;",
            "  info.content_digest = k_content_digest;",
            "  info.expected_rom_sha1 = k_expected_rom_sha1;",
            "  info.const_a = 0u;",
            "  info.const_b = 0u;",
            "  info.const_c = 0xFFFF0000u;",
            "  info.dispatch = g_dispatch_%s;" % name,
            "  info.dispatch_count = g_dispatch_%s_len;" % name,
            "  info.bound_cpu = &g_cpu;",
            "  info.bound_main = &g_busf_main;",
            "  info.bound_itcm = &g_busf_itcm;",
            "  info.bound_cycles = &g_runtime_cycles;",
            "  return &info;",
            "}", "",
            "int nds_live_codegen_version(void) { return %d; }" % CODEGEN_VERSION, "",
            "const char* nds_live_generation_id(void) { return k_generation_id; }", ""]
    return {name + ".c": main, name + "_live.c": live, name + "_dispatch.c": disp}


def unchanged(path, text):
    try:
        with open(path, "r", encoding="utf-8") as f:
            return f.read() == text
    except (OSError, UnicodeDecodeError):
        return False


def write_units(folder, units):
    """Writes every unit beside its target first, so a failure leaves the old units alone.
    Units whose text is unchanged are not touched (the build then has nothing to redo)."""
    todo = {os.path.join(folder, unit): "\n".join(lines) + "\n" for unit, lines in units.items()}
    todo = {path: text for path, text in todo.items() if not unchanged(path, text)}
    written = []
    try:
        os.makedirs(folder, exist_ok=True)
        for path, text in todo.items():
            with open(path + ".tmp", "w", encoding="utf-8", newline="\n") as f:
                written.append(path + ".tmp")
                f.write(text)
        for path in todo:
            os.replace(path + ".tmp", path)
    except OSError as e:
        for tmp in written:
            if os.path.exists(tmp):
                os.remove(tmp)
        raise GenError("cannot write the units into %s: %s" % (folder, e))


def main(argv):
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--desc", required=True, help="bank description file")
    ap.add_argument("--bytes", required=True, help="the guest bytes of the bank's page")
    ap.add_argument("--rom-sha1", required=True, help="expected cartridge SHA-1")
    ap.add_argument("--out", required=True, help="output folder")
    args = ap.parse_args(argv)
    try:
        bank = read_description(args.desc)
        if not re.fullmatch(r"[0-9a-fA-F]{40}", args.rom_sha1):
            raise GenError("expected ROM SHA-1 must be 40 hexadecimal digits: %r"
                           % args.rom_sha1)
        with open(args.bytes, "rb") as f:
            page_bytes = f.read()
        if len(page_bytes) != PAGE_SIZE:
            raise GenError("%s: page bytes must be %d bytes, got %d"
                           % (args.bytes, PAGE_SIZE, len(page_bytes)))
        units = generate(bank, page_bytes, args.rom_sha1.lower())
        write_units(args.out, units)
    except (GenError, OSError) as e:
        print("shard_gen: %s" % e, file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
