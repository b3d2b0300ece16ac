#!/usr/bin/env python3
"""The interface compiler of the automation library (Python 3 standard library only).

Reads the .idl files of a folder and writes, into an output folder:
  <Unit>.h          the binary interfaces: abstract classes of noexcept members returning HResult
  <Unit>Safe.h      header-only wrappers that throw EOleException on a failing HResult
  <Unit>Server.h    server bases: the exception frame around throwing implementation members
  <Unit>Bus.h/.cpp  bus adaptors (member dispatch) and client proxies
  BusInterfaces.xml the bus introspection of every interface
  mrlcad.TLB        that XML with ids, classes, DISPIDs and the version as annotations
The lock check: kvnidl.py --check-lock <idl folder> compares the published interfaces with
interfaces.lock and fails when a locked interface changed.

The format, a line per declaration:
  library Name {LIBID} version 2.6 bus org.prefix;
  record Name { Type Field; ... }
  [draft] [local] interface Name : Parent {IID} { member; ... }
  [draft] dispinterface Name {IID} { event <DISPID> Name(Type Arg, ...); ... }
  coclass Name {CLSID} default IFace [source IEvents] instancing multiple|single|internal;
Members: method|propget|propput Name(param, ...); a param is [out|retval] Type Name.
Event arguments are values only: a sink cannot change them.
A draft interface is generated but not locked; local ones stay off the bus.
"""

import os
import re
import sys
import xml.sax.saxutils as saxutils

SCALARS = {
    # IDL type: (C++ ABI type, throwing type, bus signature)
    "Integer": ("int32_t", "int32_t", "i"),
    "Cardinal": ("uint32_t", "uint32_t", "u"),
    "Int64": ("int64_t", "int64_t", "x"),
    "Short": ("int16_t", "int16_t", "n"),
    "Byte": ("uint8_t", "uint8_t", "y"),
    "WordBool": ("int16_t", "bool", "b"),
    "Double": ("double", "double", "d"),
    # A 4-byte real; the bus has none, so it travels as a double.
    "Single": ("float", "float", "d"),
    # A point in time as a day count (COM's DATE).
    "Date": ("double", "double", "d"),
}
BASE_INTERFACES = {"IUnknown": "IUnknownK", "IDispatch": "IDispatchK"}
SPECIAL = {"BSTR", "OleVariant", "Pointer", "ShortString", "ProgressEvent", "ProgressEventU"}


class IdlError(Exception):
    pass


class Param:
    def __init__(self, direction, type_, name):
        self.direction, self.type, self.name = direction, type_, name

    def is_out(self):
        return self.direction in ("out", "retval")


class Member:
    def __init__(self, kind, name, params, line):
        self.kind, self.name, self.params, self.line = kind, name, params, line

    def cpp_name(self):
        if self.kind == "propget":
            return "Get_" + self.name
        if self.kind == "propput":
            return "Set_" + self.name
        return self.name

    def retval(self):
        return next((p for p in self.params if p.direction == "retval"), None)

    def signature_text(self):
        ps = ", ".join(
            ("%s %s" % (p.direction, p.type) if p.direction != "in" else p.type) for p in self.params
        )
        return "%s %s(%s)" % (self.kind, self.name, ps)


class Interface:
    def __init__(self, name, parent, iid, unit, draft, local, dispatch_only=False):
        self.name, self.parent, self.iid, self.unit = name, parent, iid, unit
        self.draft, self.local, self.dispinterface = draft, local, dispatch_only
        self.members = []
        self.events = []


class Library:
    def __init__(self):
        self.name = None
        self.libid = None
        self.version = None
        self.bus = None
        self.records = {}
        self.interfaces = {}
        self.order = []
        self.coclasses = []
        self.units = []


GUID = r"\{([0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12})\}"


def strip_comments(text):
    return re.sub(r"//[^\n]*", "", text)


def parse_params(text, where):
    params = []
    text = text.strip()
    if not text:
        return params
    for item in text.split(","):
        words = item.split()
        direction = "in"
        if words and words[0] in ("out", "retval"):
            direction = words.pop(0)
        if len(words) != 2:
            raise IdlError("%s: bad parameter '%s'" % (where, item.strip()))
        params.append(Param(direction, words[0], words[1]))
    return params


def parse_file(lib, path):
    unit = os.path.splitext(os.path.basename(path))[0]
    text = strip_comments(open(path, encoding="utf-8").read())
    lib.units.append(unit)
    pos = 0
    decl = re.compile(
        r"\s*(?:(library)\s+(\w+)\s+" + GUID + r"\s+version\s+(\d+)\.(\d+)\s+bus\s+([\w.]+)\s*;"
        r"|(record)\s+(\w+)\s*\{([^}]*)\}"
        r"|((?:draft\s+|local\s+)*)(interface)\s+(\w+)\s*:\s*(\w+)\s*" + GUID + r"\s*\{([^}]*)\}"
        r"|((?:draft\s+)*)(dispinterface)\s+(\w+)\s*" + GUID + r"\s*\{([^}]*)\}"
        r"|(coclass)\s+(\w+)\s*" + GUID + r"\s+default\s+(\w+)(?:\s+source\s+(\w+))?"
        r"\s+instancing\s+(multiple|single|internal)\s*;)",
        re.S,
    )
    while True:
        rest = text[pos:]
        if not rest.strip():
            break
        m = decl.match(text, pos)
        if not m:
            line = text[:pos].count("\n") + 1
            raise IdlError("%s:%d: cannot read '%s'" % (path, line, rest.strip().split("\n")[0]))
        line = text[: m.start() + len(m.group(0)) - len(m.group(0).lstrip())].count("\n") + 1
        where = "%s:%d" % (path, line)
        g = m.groups()
        if g[0]:
            lib.name, lib.libid, lib.version, lib.bus = g[1], g[2].upper(), (int(g[3]), int(g[4])), g[5]
        elif g[6]:
            fields = []
            for f in g[8].split(";"):
                if f.strip():
                    t, n = f.split()
                    if t != "Integer":
                        raise IdlError("%s: record fields are Integer" % where)
                    fields.append((t, n))
            lib.records[g[7]] = fields
        elif g[10]:
            flags = g[9].split()
            add_interface(lib, Interface(g[11], g[12], g[13].upper(), unit, "draft" in flags,
                                         "local" in flags), where)
            iface = lib.interfaces[g[11]]
            for mline in g[14].split(";"):
                mline = mline.strip()
                if not mline:
                    continue
                mm = re.match(r"(method|propget|propput)\s+(\w+)\s*\((.*)\)$", mline, re.S)
                if not mm:
                    raise IdlError("%s: bad member '%s'" % (where, mline))
                iface.members.append(Member(mm.group(1), mm.group(2), parse_params(mm.group(3), where), where))
        elif g[16]:
            add_interface(lib, Interface(g[17], "IDispatch", g[18].upper(), unit, "draft" in g[15].split(),
                                         False, True), where)
            iface = lib.interfaces[g[17]]
            for eline in g[19].split(";"):
                eline = eline.strip()
                if not eline:
                    continue
                em = re.match(r"event\s+(\d+)\s+(\w+)\s*\((.*)\)$", eline, re.S)
                if not em:
                    raise IdlError("%s: bad event '%s'" % (where, eline))
                params = parse_params(em.group(3), where)
                if any(p.is_out() for p in params):
                    raise IdlError("%s: event %s: arguments are values, not out" % (where, em.group(2)))
                iface.events.append((int(em.group(1)), em.group(2), params))
        elif g[20]:
            lib.coclasses.append({"name": g[21], "clsid": g[22].upper(), "default": g[23], "source": g[24],
                                  "instancing": g[25]})
        pos = m.end()


def add_interface(lib, iface, where):
    if iface.name in lib.interfaces:
        raise IdlError("%s: interface %s declared twice" % (where, iface.name))
    lib.interfaces[iface.name] = iface
    lib.order.append(iface.name)


def load(folder):
    lib = Library()
    files = sorted(f for f in os.listdir(folder) if f.endswith(".idl"))
    for f in files:
        parse_file(lib, os.path.join(folder, f))
    if not lib.name:
        raise IdlError("no library declaration in %s" % folder)
    check(lib)
    return lib


def known_type(lib, t):
    return t in SCALARS or t in SPECIAL or t in lib.records or t in lib.interfaces or t in BASE_INTERFACES


def check(lib):
    iids = {}
    for name in lib.order:
        i = lib.interfaces[name]
        if i.iid in iids:
            raise IdlError("interfaces %s and %s share the id %s" % (iids[i.iid], name, i.iid))
        iids[i.iid] = name
        if i.parent not in lib.interfaces and i.parent not in BASE_INTERFACES:
            raise IdlError("%s: unknown parent %s" % (name, i.parent))
        names = set()
        for p in chain(lib, i)[:-1]:
            names |= {pm.cpp_name() for pm in p.members}
        for d, e, params in i.events:
            for p in params:
                if not known_type(lib, p.type):
                    raise IdlError("%s: event %s has the unknown type %s" % (name, e, p.type))
        for m in i.members:
            for p in m.params:
                if not known_type(lib, p.type):
                    if i.draft:
                        p.type = "IUnknown" if p.type.startswith("I") else "OleVariant"
                    else:
                        raise IdlError("%s: %s.%s has the unknown type %s" % (m.line, name, m.name, p.type))
            if m.cpp_name() in names:
                raise IdlError("%s: %s.%s is declared twice in its chain" % (m.line, name, m.cpp_name()))
            names.add(m.cpp_name())
            outs = [p for p in m.params if p.direction == "retval"]
            if len(outs) > 1 or (outs and m.params[-1] is not outs[0]):
                raise IdlError("%s: %s.%s: one retval, last" % (m.line, name, m.name))
    for c in lib.coclasses:
        if c["default"] not in lib.interfaces:
            raise IdlError("coclass %s: unknown default interface %s" % (c["name"], c["default"]))


def chain(lib, iface):
    """The interface and its parents, root first (base interfaces left out)."""
    out = []
    while iface is not None:
        out.insert(0, iface)
        iface = lib.interfaces.get(iface.parent)
    return out


def base_slot(lib, iface):
    """Slots before the interface's own: IUnknown 3, IDispatch 7, then each parent's members."""
    root = chain(lib, iface)[0]
    n = 3 if root.parent == "IUnknown" else 7
    for p in chain(lib, iface)[:-1]:
        n += len(p.members)
    return n


def dispid(lib, iface, index):
    # DISPIDs follow slot order: the first own member of a root dispatch interface is 1.
    return base_slot(lib, iface) - 7 + index + 1 if base_slot(lib, iface) >= 7 else index + 1


def guid_init(g):
    p = g.split("-")
    d4 = p[3] + p[4]
    return "{0x%s, 0x%s, 0x%s, {%s}}" % (
        p[0], p[1], p[2], ", ".join("0x" + d4[i : i + 2] for i in range(0, 16, 2)))


# ---------------------------------------------------------------- binary interfaces


# The C++ forms of the special types: binary in, binary out, throwing in, throwing out.
TYPE_FORMS = {
    "BSTR": ("const char16_t*", "KvnBStr*", "const QString&", "QString&"),
    "OleVariant": ("const KvnVariant*", "KvnVariant*", "const QVariant&", "QVariant&"),
    "Pointer": ("void**", "void**", "void*&", "void*&"),
    "ShortString": ("const KvnShortString*", "KvnShortString*", "const QByteArray&", "QByteArray&"),
    "ProgressEvent": ("KvnPluginProgress", "KvnPluginProgress*", "KvnPluginProgress",
                      "KvnPluginProgress&"),
    "ProgressEventU": ("KvnPluginProgressU", "KvnPluginProgressU*", "KvnPluginProgressU",
                       "KvnPluginProgressU&"),
}


def cpp_type(lib, t, out, throwing):
    if t in SCALARS:
        c = SCALARS[t][1 if throwing else 0]
        return c + ("&" if throwing else "*") if out else c
    if t in TYPE_FORMS:
        return TYPE_FORMS[t][(2 if throwing else 0) + (1 if out else 0)]
    if t in lib.records:
        if throwing:
            return t + "&" if out else "const " + t + "&"
        return t + "*" if out else "const " + t + "*"
    cls = "kvn::" + BASE_INTERFACES.get(t, t)
    if throwing:
        cls = "KvnPtr<%s>" % cls
        return cls + "&" if out else "const " + cls + "&"
    return cls + "**" if out else cls + "*"


def abi_type(lib, t, out):
    return cpp_type(lib, t, out, False)


def unit_order(lib, unit):
    """The unit's interfaces, each after its parents."""
    done = []

    def visit(n):
        i = lib.interfaces[n]
        if n in done or i.unit != unit:
            return
        if i.parent in lib.interfaces:
            visit(i.parent)
        done.append(n)

    for n in lib.order:
        visit(n)
    return done


def abi_decl(lib, m):
    ps = ", ".join("%s %s" % (abi_type(lib, p.type, p.is_out()), p.name) for p in m.params)
    return "virtual HResult KVN_CALL %s(%s) noexcept = 0;" % (m.cpp_name(), ps)


def emit_abi(lib, unit, out):
    w = []
    w.append("#pragma once\n// Generated by kvnidl.py from %s.idl: do not edit.\n" % unit)
    w.append('#include "libraries/automation/abi/KvnTypes.h"')
    deps = set()
    for n in lib.order:
        i = lib.interfaces[n]
        if i.unit == unit and i.parent in lib.interfaces and lib.interfaces[i.parent].unit != unit:
            deps.add(lib.interfaces[i.parent].unit)
    w.append('#include "libraries/automation/abi/Forward.h"')
    for d in sorted(deps):
        w.append('#include "libraries/automation/abi/%s.h"' % d)
    w.append("\nnamespace kvn {\n")
    for n in unit_order(lib, unit):
        i = lib.interfaces[n]
        w.append("// %s%s" % ("draft; " if i.draft else "", "dispatch interface of events" if i.dispinterface else "slots from %d" % base_slot(lib, i)))
        w.append("struct %s : %s {" % (n, BASE_INTERFACES.get(i.parent, i.parent)))
        w.append("    static constexpr KvnGuid IID = %s;" % guid_init(i.iid))
        for m in i.members:
            w.append("    " + abi_decl(lib, m))
        w.append("};\n")
    w.append("} // namespace kvn")
    write(out, unit + ".h", "\n".join(w) + "\n")


def emit_forward(lib, out):
    w = ["#pragma once\n// Generated by kvnidl.py: do not edit.\n",
         '#include "libraries/automation/abi/KvnTypes.h"\n', "namespace kvn {"]
    for n in lib.order:
        w.append("struct %s;" % n)
    for r, fields in lib.records.items():
        w.append("struct %s {" % r)
        for t, f in fields:
            w.append("    %s %s;" % (SCALARS[t][0], f))
        w.append("};")
    w.append("inline constexpr KvnGuid LIBID_%s = %s;" % (lib.name, guid_init(lib.libid)))
    w.append("inline constexpr int TypeLibMajor = %d;" % lib.version[0])
    w.append("inline constexpr int TypeLibMinor = %d;" % lib.version[1])
    w.append('inline constexpr const char* BusPrefix = "%s";' % lib.bus)
    for c in lib.coclasses:
        w.append("inline constexpr KvnGuid CLSID_%s = %s;" % (c["name"], guid_init(c["clsid"])))
    w.append("} // namespace kvn")
    write(out, "Forward.h", "\n".join(w) + "\n")


# ---------------------------------------------------------------- throwing layer types


def throw_type(lib, t, out):
    return cpp_type(lib, t, out, True)


def throw_result(lib, t):
    return throw_type(lib, t, False).replace("const ", "").replace("&", "")


def throw_decl(lib, m, prefix=""):
    rv = m.retval()
    ret = throw_result(lib, rv.type) if rv else "void"
    ps = ", ".join("%s %s" % (throw_type(lib, p.type, p.is_out()), p.name) for p in m.params if p is not rv)
    return "%s %s%s(%s)" % (ret, prefix, m.cpp_name(), ps)


def to_abi_arg(lib, p):
    """Expression passing the throwing argument p to the binary member."""
    t = p.type
    if p.is_out():
        return None
    if t == "WordBool":
        return "int16_t(%s ? -1 : 0)" % p.name
    if t == "BSTR":
        return "KvnBStrArg(%s).Get()" % p.name
    if t == "OleVariant":
        return "KvnVariantArg(%s).Get()" % p.name
    if t == "ShortString":
        return "KvnShortStringArg(%s).Get()" % p.name
    if t in lib.records:
        return "&" + p.name
    if t in lib.interfaces or t in BASE_INTERFACES:
        return "%s.Get()" % p.name
    return p.name


def out_local(lib, p):
    """(declaration, conversion into the throwing value) of an out parameter."""
    t = p.type
    v = "o_" + p.name
    if t in SCALARS:
        decl = "%s %s = 0;" % (SCALARS[t][0], v)
        conv = "%s != 0" % v if t == "WordBool" else v
    elif t == "BSTR":
        decl = "KvnBStrHolder %s;" % v
        conv = "%s.Take()" % v
    elif t == "OleVariant":
        decl = "KvnVariantHolder %s;" % v
        conv = "%s.Take()" % v
    elif t == "Pointer":
        decl = "void* %s = nullptr;" % v
        conv = v
    elif t == "ShortString":
        decl = "KvnShortString %s{};" % v
        conv = "KvnShortStringBytes(%s)" % v
    elif t in ("ProgressEvent", "ProgressEventU"):
        decl = "KvnPluginProgress%s %s{};" % ("U" if t.endswith("U") else "", v)
        conv = v
    elif t in lib.records:
        decl = "%s %s{};" % (t, v)
        conv = v
    else:
        cls = "kvn::" + BASE_INTERFACES.get(t, t)
        decl = "%s* %s = nullptr;" % (cls, v)
        conv = "KvnPtr<%s>::Adopt(%s)" % (cls, v)
    addr = v + ".Out()" if t in ("BSTR", "OleVariant") else ("&" + v)
    return decl, conv, addr


def emit_safe(lib, unit, out):
    w = ["#pragma once\n// Generated by kvnidl.py from %s.idl: do not edit." % unit,
         "// Throwing wrappers over the binary interfaces: a failing HResult becomes EOleException",
         "// with the callee's error information.\n",
         '#include "libraries/automation/abi/AllInterfaces.h"',
         '#include "libraries/automation/abi/KvnSafe.h"\n']
    deps = set()
    for n in lib.order:
        i = lib.interfaces[n]
        if i.unit == unit and i.parent in lib.interfaces and lib.interfaces[i.parent].unit != unit:
            deps.add(lib.interfaces[i.parent].unit)
    for d in sorted(deps):
        w.append('#include "libraries/automation/abi/%sSafe.h"' % d)
    w.append("namespace kvn::safe {\n")
    for n in unit_order(lib, unit):
        i = lib.interfaces[n]
        if i.dispinterface:
            continue
        if i.parent in BASE_INTERFACES:
            parent, ctor = "KvnSafePtr<T>", "KvnSafePtr"
        else:
            parent, ctor = "%s_T<T>" % i.parent, "%s_T" % i.parent
        w.append("template <class T> class %s_T : public %s {" % (n, parent))
        w.append("public:")
        w.append("    using %s::%s;" % (parent, ctor))
        for m in i.members:
            rv = m.retval()
            w.append("    " + throw_decl(lib, m) + " const")
            w.append("    {")
            args = []
            conv_back = []
            for p in m.params:
                if p.is_out():
                    decl, conv, addr = out_local(lib, p)
                    w.append("        " + decl)
                    args.append(addr)
                    if p is not rv:
                        conv_back.append("%s = %s;" % (p.name, conv))
                else:
                    args.append(to_abi_arg(lib, p))
            w.append("        KvnCheck(this->Raw()->%s(%s), this->Raw());" % (m.cpp_name(), ", ".join(args)))
            for c in conv_back:
                w.append("        " + c)
            if rv:
                w.append("        return %s;" % out_local(lib, rv)[1])
            w.append("    }")
        w.append("};")
        w.append("using %s = %s_T<kvn::%s>;\n" % (n, n, n))
    w.append("} // namespace kvn::safe")
    write(out, unit + "Safe.h", "\n".join(w) + "\n")


# ---------------------------------------------------------------- introspection and type library


def bus_sig(lib, t):
    if t in SCALARS:
        return SCALARS[t][2]
    if t == "BSTR":
        return "s"
    if t == "OleVariant":
        return "v"
    if t in lib.records:
        return "(" + "".join(SCALARS[ft][2] for ft, _ in lib.records[t]) + ")"
    return "o"


def bus_interfaces(lib):
    return [lib.interfaces[n] for n in lib.order if not lib.interfaces[n].local]


def bus_member_name(m):
    return m.cpp_name()


def introspection_xml(lib, annotate):
    q = saxutils.quoteattr
    w = ['<node>']
    for i in bus_interfaces(lib):
        w.append('  <interface name=%s>' % q("%s.Automation.%s" % (lib.bus, i.name)))
        if annotate:
            w.append('    <annotation name="%s.IID" value="{%s}"/>' % (lib.bus, i.iid))
            w.append('    <annotation name="%s.Parent" value="%s"/>' % (lib.bus, i.parent))
            if i.draft:
                w.append('    <annotation name="%s.Draft" value="true"/>' % lib.bus)
        for k, m in enumerate(i.members):
            w.append('    <method name=%s>' % q(bus_member_name(m)))
            if annotate:
                w.append('      <annotation name="%s.DispId" value="%d"/>' % (lib.bus, dispid(lib, i, k)))
            for p in m.params:
                w.append('      <arg name=%s type=%s direction="%s"/>' % (
                    q(p.name), q(bus_sig(lib, p.type)), "out" if p.is_out() else "in"))
            w.append('    </method>')
        for d, e, params in i.events:
            w.append('    <signal name=%s>' % q(e))
            if annotate:
                w.append('      <annotation name="%s.DispId" value="%d"/>' % (lib.bus, d))
            for p in params:
                w.append('      <arg name=%s type=%s/>' % (q(p.name), q(bus_sig(lib, p.type))))
            w.append('    </signal>')
        w.append('  </interface>')
    w.append('</node>')
    return "\n".join(w) + "\n"


def type_library(lib):
    q = saxutils.quoteattr
    w = ['<?xml version="1.0" encoding="UTF-8"?>',
         '<typelib name=%s libid="{%s}" major="%d" minor="%d" bus=%s>' % (
             q(lib.name), lib.libid, lib.version[0], lib.version[1], q(lib.bus))]
    for c in lib.coclasses:
        w.append('  <coclass name=%s clsid="{%s}" default=%s%s instancing="%s"/>' % (
            q(c["name"]), c["clsid"], q(c["default"]),
            (" source=%s" % q(c["source"])) if c["source"] else "", c["instancing"]))
    w.append(introspection_xml(lib, True).rstrip())
    w.append('</typelib>')
    return "\n".join(w) + "\n"


# ---------------------------------------------------------------- lock


def lock_lines(lib):
    out = []
    for n in lib.order:
        i = lib.interfaces[n]
        if i.draft:
            continue
        out.append("%s {%s} : %s" % (n, i.iid, i.parent))
        for k, m in enumerate(i.members):
            out.append("  %d %s" % (base_slot(lib, i) + k, m.signature_text()))
        for d, e, params in i.events:
            args = "(%s)" % ", ".join(p.type for p in params) if params else ""
            out.append("  event %d %s%s" % (d, e, args))
    return out


def parse_lock(text):
    blocks = {}
    cur = None
    for line in text.splitlines():
        if not line.strip() or line.startswith("#"):
            continue
        if not line.startswith(" "):
            cur = line.split()[0]
            blocks[cur] = [line]
        else:
            blocks[cur].append(line)
    return blocks


def check_lock(lib, lock_text):
    """Messages for every locked interface whose declaration changed; new ones are fine."""
    now = parse_lock("\n".join(lock_lines(lib)))
    errors = []
    for name, lines in parse_lock(lock_text).items():
        if name not in now:
            errors.append("%s: published interface removed or made a draft" % name)
            continue
        if now[name] != lines:
            for a, b in zip(lines, now[name] + [""] * len(lines)):
                if a != b:
                    errors.append("%s: locked '%s' now reads '%s'; extend it by a new interface with a "
                                  "new IID instead" % (name, a.strip(), b.strip()))
                    break
            else:
                errors.append("%s: members added to a locked interface" % name)
    return errors


# ---------------------------------------------------------------- output


def write(folder, name, text):
    path = os.path.join(folder, name)
    old = None
    if os.path.exists(path):
        with open(path, encoding="utf-8") as f:
            old = f.read()
    if old != text:
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)


def generate(idl_folder, out_folder, stages):
    lib = load(idl_folder)
    os.makedirs(out_folder, exist_ok=True)
    if "abi" in stages:
        emit_forward(lib, out_folder)
        write(out_folder, "AllInterfaces.h", "#pragma once\n// Generated by kvnidl.py: do not edit.\n\n" +
              "".join('#include "libraries/automation/abi/%s.h"\n' % u for u in lib.units))
        for u in lib.units:
            emit_abi(lib, u, out_folder)
            emit_safe(lib, u, out_folder)
        records = ["#pragma once\n// Generated by kvnidl.py: do not edit.\n",
                   '#include "libraries/automation/abi/Forward.h"\n', "#include <QMetaType>\n"]
        records += ["Q_DECLARE_METATYPE(kvn::%s)" % r for r in lib.records]
        write(out_folder, "RecordTypes.h", "\n".join(records) + "\n")
        write(out_folder, "AllSafe.h", "#pragma once\n// Generated by kvnidl.py: do not edit.\n\n" +
              "".join('#include "libraries/automation/abi/%sSafe.h"\n' % u for u in lib.units))
        write(out_folder, "BusInterfaces.xml", introspection_xml(lib, False))
        write(out_folder, "mrlcad.TLB", type_library(lib))
    for stage in stages:
        if stage != "abi":
            emitter = EMITTERS[stage]
            emitter(lib, out_folder)
    return lib


EMITTERS = {}

# ---------------------------------------------------------------- server bases and late binding


def chain_members(lib, iface):
    """(interface, member) of the whole chain in slot order."""
    out = []
    for i in chain(lib, iface):
        for m in i.members:
            out.append((i, m))
    return out


def srv_arg_from_abi(lib, p):
    """Expression turning the binary in-argument p into the throwing one."""
    t = p.type
    if t == "WordBool":
        return "%s != 0" % p.name
    if t == "BSTR":
        return "KvnToQString(%s)" % p.name
    if t == "OleVariant":
        return "(%s ? KvnToQVariant(*%s) : QVariant())" % (p.name, p.name)
    if t == "ShortString":
        return "(%s ? KvnShortStringBytes(*%s) : QByteArray())" % (p.name, p.name)
    if t in lib.records:
        return "(%s ? *%s : %s{})" % (p.name, p.name, t)
    if t in lib.interfaces or t in BASE_INTERFACES:
        return "KvnPtr<kvn::%s>(%s)" % (BASE_INTERFACES.get(t, t), p.name)
    return p.name


def srv_store(lib, p, expr):
    """Statement storing the throwing value expr into the binary out-parameter p."""
    t = p.type
    if t == "WordBool":
        return "*%s = (%s) ? -1 : 0;" % (p.name, expr)
    if t == "BSTR":
        return "*%s = KvnFromQString(%s);" % (p.name, expr)
    if t == "OleVariant":
        return "*%s = KvnFromQVariant(%s);" % (p.name, expr)
    if t == "ShortString":
        return "*%s = KvnMakeShortString(%s);" % (p.name, expr)
    if t == "Pointer":
        return "*%s = %s;" % (p.name, expr)
    if t in lib.interfaces or t in BASE_INTERFACES:
        return "*%s = (%s).Detach();" % (p.name, expr)
    return "*%s = %s;" % (p.name, expr)


def srv_clear(lib, p):
    t = p.type
    if t in ("BSTR", "Pointer") or t in lib.interfaces or t in BASE_INTERFACES:
        return "*%s = nullptr;" % p.name
    if t == "OleVariant":
        return "*%s = KvnVariant();" % p.name
    return None


def variant_to(lib, t, expr):
    """Expression converting the QVariant expr into the throwing type of t (late binding)."""
    if t in SCALARS:
        c = SCALARS[t][1]
        if c == "bool":
            return "KvnVariantToBool(%s)" % expr
        return "KvnVariantToNumber<%s>(%s)" % (c, expr)
    if t == "BSTR":
        return "KvnVariantToString(%s)" % expr
    if t == "OleVariant":
        return expr
    if t in lib.records:
        return "KvnRecordFromVariant<%s>(%s)" % (t, expr)
    if t in lib.interfaces or t in BASE_INTERFACES:
        return "KvnVariantToPtr<kvn::%s>(%s)" % (BASE_INTERFACES.get(t, t), expr)
    return None


def variant_from(lib, t, expr):
    if t in lib.interfaces or t in BASE_INTERFACES:
        return "KvnPtrToVariant(%s)" % expr
    if t in lib.records:
        return "KvnRecordToVariant(%s)" % expr
    return "QVariant(%s)" % expr if t not in ("Byte", "Short", "Int64") else "QVariant::fromValue(%s)" % (
        {"Byte": "uchar", "Short": "short", "Int64": "qlonglong"}[t] + "(" + expr + ")")


def late_bindable(lib, m):
    return all(variant_to(lib, p.type, "x") is not None for p in m.params)


def emit_throwing_call(lib, w, m, in_arg, callee="S_"):
    """The call of the throwing member (callee and its name: the server's S_ member or a
    wrapper's): locals for its out-parameters, in_arg(param, k) for the k-th in-parameter, the
    result in l_result."""
    rv = m.retval()
    call_args = []
    k = 0
    for p in m.params:
        if p is rv:
            continue
        if p.is_out():
            w.append("            %s l_%s{};" % (throw_result(lib, p.type), p.name))
            call_args.append("l_" + p.name)
        else:
            call_args.append(in_arg(p, k))
            k += 1
    call = "%s%s(%s)" % (callee, m.cpp_name(), ", ".join(call_args))
    w.append("            %s%s;" % ("auto l_result = " if rv else "", call))


def emit_server(lib, out):
    for unit in lib.units:
        w = ["#pragma once\n// Generated by kvnidl.py from %s.idl: do not edit." % unit,
             "// Server bases: each binary member runs its throwing S_ member inside the frame that",
             "// turns an exception into the HResult and the thread's error information; the late",
             "// binding (by name or DISPID, with variant arguments) reaches the same members.\n",
             '#include "libraries/automation/abi/AllInterfaces.h"',
             '#include "libraries/automation/abi/%sLate.h"' % unit,
             '#include "libraries/automation/abi/RecordTypes.h"',
             '#include "platform/automation/LateBinding.h"',
             '#include "platform/automation/OleErrors.h"\n']
        w.append("namespace kvn::srv {\n")
        for n in unit_order(lib, unit):
            i = lib.interfaces[n]
            if i.dispinterface:
                continue
            members = chain_members(lib, i)
            w.append("class %s : public kvn::%s {" % (n, n))
            w.append("public:")
            w.append("    // The source of the error information: the class's ProgID.")
            w.append("    virtual QString ErrorSource() const = 0;")
            seen = set()
            for owner, m in members:
                key = m.cpp_name()
                if key in seen:
                    continue
                seen.add(key)
                w.append("    virtual " + throw_decl(lib, m, "S_") + " = 0;")
            w.append("")
            for owner, m in members:
                rv = m.retval()
                ps = ", ".join("%s %s" % (abi_type(lib, p.type, p.is_out()), p.name) for p in m.params)
                w.append("    HResult KVN_CALL %s(%s) noexcept final" % (m.cpp_name(), ps))
                w.append("    {")
                outs = [p for p in m.params if p.is_out()]
                if outs:
                    w.append("        if (%s)" % " || ".join("!%s" % p.name for p in outs))
                    w.append("            return E_POINTER;")
                for p in outs:
                    c = srv_clear(lib, p)
                    if c:
                        w.append("        " + c)
                w.append("        return CallFrame(ErrorSource(), [&] {")
                emit_throwing_call(lib, w, m, lambda p, j: srv_arg_from_abi(lib, p))
                for p in m.params:
                    if p.is_out() and p is not rv:
                        w.append("            " + srv_store(lib, p, "l_" + p.name))
                if rv:
                    w.append("            " + srv_store(lib, rv, "l_result"))
                w.append("        });")
                w.append("    }")
            dispatch = chain(lib, i)[0].parent != "IUnknown"
            if dispatch:
                emit_dispatch_slots(w)
            w.append("")
            emit_late_binding(lib, w, n, members)
            w.append("    using RawInterface = kvn::%s;" % n)
            emit_names(lib, w, i, n)
            w.append("};\n")
        w.append("} // namespace kvn::srv")
        write(out, unit + "Server.h", "\n".join(w) + "\n")


def emit_dispatch_slots(w):
    w.append("    HResult KVN_CALL GetTypeInfoCount(uint32_t* count) noexcept final")
    w.append("    {")
    w.append("        if (count)")
    w.append("            *count = 0;")
    w.append("        return S_OK;")
    w.append("    }")
    w.append("    HResult KVN_CALL GetTypeInfo(uint32_t, uint32_t, void** info) noexcept final")
    w.append("    {")
    w.append("        if (info)")
    w.append("            *info = nullptr;")
    w.append("        return E_NOTIMPL;")
    w.append("    }")
    w.append("    HResult KVN_CALL GetIDsOfNames(const char16_t* name, int32_t* dispId) noexcept final")
    w.append("    {")
    w.append("        // A plain zero-terminated name, not a BSTR.")
    w.append("        const int index = name ? MemberIndex(QString::fromUtf16(name)) : -1;")
    w.append("        if (dispId)")
    w.append("            *dispId = index < 0 ? -1 : index + 1;")
    w.append("        return index < 0 ? int32_t(0x80020006u) : S_OK;")
    w.append("    }")
    w.append("    HResult KVN_CALL Invoke(int32_t dispId, uint16_t, KvnVariant* args, uint32_t argCount,")
    w.append("                            KvnVariant* result) noexcept final")
    w.append("    {")
    w.append("        return CallFrame(ErrorSource(), [&] {")
    w.append("            QVariantList in;")
    w.append("            for (uint32_t k = 0; k < argCount; ++k)")
    w.append("                in.append(KvnToQVariant(args[k]));")
    w.append("            QVariantList outs;")
    w.append("            if (!Call(dispId - 1, in, outs))")
    w.append("                throw EOleException(int32_t(0x80020003u), QStringLiteral(\"Member not found\"));")
    w.append("            if (result)")
    w.append("                *result = KvnFromQVariant(outs.isEmpty() ? QVariant() : outs.constLast());")
    w.append("        });")
    w.append("    }")


def emit_member_index(w, members):
    w.append("    // Late binding: the member's index in slot order (its DISPID - 1), -1 when none.")
    w.append("    static int MemberIndex(const QString& name)")
    w.append("    {")
    w.append("        static const char* const Names[] = {%s};" % ", ".join(
        '"%s"' % m.cpp_name() for _, m in members) if members else "        static const char* const Names[] = {\"\"};")
    w.append("        for (int k = 0; k < %d; ++k)" % len(members))
    w.append("            if (name.compare(QLatin1String(Names[k]), Qt::CaseInsensitive) == 0)")
    w.append("                return k;")
    w.append("        return -1;")
    w.append("    }")


def emit_late_call(lib, w, members, head, callee):
    """The switch over the member indexes: head opens the function, callee names the member."""
    w.append("    // Calls member index with its in-arguments in order; out is the out-values in order,")
    w.append("    // the result last. False for an unknown index; a wrong argument raises E_INVALIDARG.")
    w.append("    " + head)
    w.append("    {")
    w.append("        switch (index) {")
    for k, (owner, m) in enumerate(members):
        if not late_bindable(lib, m):
            continue
        rv = m.retval()
        ins = [p for p in m.params if not p.is_out()]
        w.append("        case %d: {" % k)
        w.append("            KvnCheckArgumentCount(in, %d);" % len(ins))
        emit_throwing_call(lib, w, m, lambda p, j: variant_to(lib, p.type, "in[%d]" % j), callee)
        for p in m.params:
            if p.is_out() and p is not rv:
                w.append("            out.append(%s);" % variant_from(lib, p.type, "l_" + p.name))
        if rv:
            w.append("            out.append(%s);" % variant_from(lib, rv.type, "l_result"))
        w.append("            return true;")
        w.append("        }")
    w.append("        default:")
    w.append("            return false;")
    w.append("        }")
    w.append("    }")


def emit_late_binding(lib, w, n, members):
    w.append("    // Late binding: the member's index in slot order (its DISPID - 1), -1 when none; the")
    w.append("    // names are the client's late binding's.")
    w.append("    static int MemberIndex(const QString& name) { return kvn::late::%s::MemberIndex(name); }" % n)
    emit_late_call(lib, w, members, "bool Call(int index, const QVariantList& in, QVariantList& out)",
                   "S_")


def emit_late(lib, out):
    """<Unit>Late.h: the late binding over the throwing wrappers, the in-process form of a call a
    client makes by name (the bus carries the same call to the server's late binding)."""
    for unit in lib.units:
        w = ["#pragma once\n// Generated by kvnidl.py from %s.idl: do not edit." % unit,
             "// Late binding over the throwing wrappers: a member by its name (letter case ignored)",
             "// with variant arguments, answering its out-values in order and the result last, as",
             "// the bus answers it. The server's late binding finds its members by the same names.\n",
             '#include "libraries/automation/abi/%sSafe.h"' % unit,
             '#include "libraries/automation/abi/RecordTypes.h"',
             '#include "platform/automation/LateBinding.h"\n']
        w.append("namespace kvn::late {\n")
        for n in unit_order(lib, unit):
            i = lib.interfaces[n]
            if i.dispinterface:
                continue
            members = chain_members(lib, i)
            w.append("struct %s {" % n)
            emit_member_index(w, members)
            unused = "" if any(late_bindable(lib, m) for _, m in members) else "[[maybe_unused]] "
            emit_late_call(lib, w, members,
                           "static bool Call(%sconst kvn::safe::%s& obj, int index, %sconst QVariantList& in,"
                           " %sQVariantList& out)" % (unused, n, unused, unused), "obj.")
            w.append("};\n")
        w.append("} // namespace kvn::late")
        write(out, unit + "Late.h", "\n".join(w) + "\n")


def emit_names(lib, w, i, n):
    w.append("    static constexpr const char* InterfaceName = \"%s\";" % n)
    w.append("    // This interface and its parents, root first.")
    w.append("    static QStringList ChainNames()")
    w.append("    {")
    w.append("        return {%s};" % ", ".join("QStringLiteral(\"%s\")" % c.name for c in chain(lib, i)))
    w.append("    }")
    w.append("    // Whether name is this interface or one of its parents (bus interface names).")
    w.append("    static bool SupportsName(const QString& name)")
    w.append("    {")
    w.append("        return %s;" % " || ".join("name == QLatin1String(\"%s\")" % c.name for c in chain(lib, i)))
    w.append("    }")
    w.append("    // Whether iid is this interface or one of its parents.")
    w.append("    static bool Supports(const KvnGuid& iid)")
    w.append("    {")
    w.append("        return %s;" % " || ".join("iid == kvn::%s::IID" % c.name for c in chain(lib, i)))
    w.append("    }")


def emit_server_and_late(lib, out):
    emit_late(lib, out)
    emit_server(lib, out)


EMITTERS["server"] = emit_server_and_late


# ---------------------------------------------------------------- bus tables and client proxies


def c_string(text):
    return '"%s"' % text.replace("\\", "\\\\").replace('"', '\\"').replace("\n", "\\n")


def emit_bus(lib, out):
    """BusTables.cpp: every bus interface with its members' parameter types and its XML; and
    <Unit>Proxy.h: typed client proxies over TKvnBusObject."""
    w = ["// Generated by kvnidl.py: do not edit.\n",
         '#include "libraries/automation/dbus/BusTables.h"\n',
         "#include <QHash>\n",
         "namespace kvn::bus {\n",
         "namespace {\n"]
    xml_parts = introspection_fragments(lib)
    for i in bus_interfaces(lib):
        if i.members:
            w.append("const TBusMember %s_Members[] = {" % i.name)
            for m in i.members:
                ins = ",".join(p.type for p in m.params if not p.is_out())
                outs = ",".join(p.type for p in m.params if p.is_out())
                w.append("    {%s, %s, %s}," % (c_string(m.cpp_name()), c_string(ins), c_string(outs)))
            w.append("};")
    w.append("const TBusInterface Interfaces[] = {")
    for i in bus_interfaces(lib):
        members = "%s_Members" % i.name if i.members else "nullptr"
        events = ",".join("%d:%s" % (d, e) for d, e, _ in i.events)
        w.append("    {%s, %s, %s, %d, %s, %s}," % (
            c_string(i.name), c_string(i.parent), members, len(i.members), c_string(events),
            c_string(xml_parts[i.name])))
    w.append("};")
    w.append("const TBusRecord Records[] = {")
    for r, fields in lib.records.items():
        w.append("    {%s, %s}," % (c_string(r), c_string(",".join(t for t, _ in fields))))
    w.append("};")
    w.append("} // namespace\n")
    w.append("const TBusInterface* FindBusInterface(const QString& name)")
    w.append("{")
    w.append("    static const QHash<QString, const TBusInterface*> Index = [] {")
    w.append("        QHash<QString, const TBusInterface*> Result;")
    w.append("        for (const TBusInterface& I : Interfaces)")
    w.append("            Result.insert(QString::fromLatin1(I.Name), &I);")
    w.append("        return Result;")
    w.append("    }();")
    w.append("    return Index.value(name, nullptr);")
    w.append("}\n")
    w.append("const TBusRecord* FindBusRecord(const QString& name)")
    w.append("{")
    w.append("    for (const TBusRecord& R : Records)")
    w.append("        if (name == QLatin1String(R.Name))")
    w.append("            return &R;")
    w.append("    return nullptr;")
    w.append("}\n")
    w.append("QString BusPrefix()")
    w.append("{")
    w.append("    return QStringLiteral(%s);" % c_string(lib.bus))
    w.append("}\n")
    w.append("} // namespace kvn::bus")
    write(out, "BusTables.cpp", "\n".join(w) + "\n")
    for unit in lib.units:
        emit_proxies(lib, unit, out)


def proxy_result(lib, t, expr):
    # Remote objects come back as TKvnBusObject; other values as the late binding reads them.
    if t in lib.interfaces or t in BASE_INTERFACES:
        return "(%s).value<TKvnBusObject>()" % expr
    return variant_to(lib, t, expr)


def proxy_type(lib, t, out):
    if t in lib.interfaces or t in BASE_INTERFACES:
        return "TKvnBusObject&" if out else "const TKvnBusObject&"
    return cpp_type(lib, t, out, True)


def emit_proxies(lib, unit, out):
    w = ["#pragma once\n// Generated by kvnidl.py from %s.idl: do not edit." % unit,
         "// Client proxies of the bus: each member a call of the object's interface, a failure an",
         "// EOleException with the server's code, description and source.\n",
         '#include "libraries/automation/abi/RecordTypes.h"',
         '#include "libraries/automation/dbus/BusObject.h"\n',
         "namespace kvn::bus {\n"]
    for n in unit_order(lib, unit):
        i = lib.interfaces[n]
        if i.local or i.dispinterface:
            continue
        # A local parent stays in process: the proxy starts at the first bus interface.
        bus_parent = i.parent in lib.interfaces and not lib.interfaces[i.parent].local
        parent = "%sProxy" % i.parent if bus_parent else "TKvnBusObject"
        if bus_parent and lib.interfaces[i.parent].unit != unit:
            w.insert(3, '#include "libraries/automation/abi/%sProxy.h"' % lib.interfaces[i.parent].unit)
        w.append("class %sProxy : public %s {" % (n, parent))
        w.append("public:")
        w.append("    using %s::%s;" % (parent, parent))
        w.append("    %sProxy(const TKvnBusObject& AObject) : %s(AObject) {}" % (n, parent))
        for m in i.members:
            rv = m.retval()
            ret = "void"
            if rv:
                ret = proxy_type(lib, rv.type, False).replace("const ", "").replace("&", "")
            ps = ", ".join("%s %s" % (proxy_type(lib, p.type, p.is_out()), p.name)
                           for p in m.params if p is not rv)
            w.append("    %s %s(%s) const" % (ret, m.cpp_name(), ps))
            w.append("    {")
            ins = [p for p in m.params if not p.is_out()]
            args = ", ".join(proxy_arg(lib, p) for p in ins)
            outs = [p for p in m.params if p.is_out()]
            call = 'Call(QStringLiteral("%s"), QStringLiteral("%s"), {%s})' % (n, m.cpp_name(), args)
            if outs:
                w.append("        const QVariantList o = %s;" % call)
                for k, p in enumerate(outs):
                    if p is not rv:
                        w.append("        %s = %s;" % (p.name, proxy_result(lib, p.type, "o.value(%d)" % k)))
                if rv:
                    w.append("        return %s;" % proxy_result(lib, rv.type, "o.value(%d)" % (len(outs) - 1)))
            else:
                w.append("        %s;" % call)
            w.append("    }")
            # The same call sent without waiting for its answer (members whose only out-value
            # is the result): a run of them costs about one round trip.
            if all(p is rv for p in outs):
                send = 'Send(QStringLiteral("%s"), QStringLiteral("%s"), {%s})' % (n, m.cpp_name(), args)
                w.append("    TBusPending<%s> Send_%s(%s) const" % (ret, m.cpp_name(), ps))
                w.append("    {")
                if rv:
                    w.append("        return {%s, [](const QVariantList& o) { return %s; }};" % (
                        send, proxy_result(lib, rv.type, "o.value(0)")))
                else:
                    w.append("        return TBusPending<void>(%s);" % send)
                w.append("    }")
        w.append("};\n")
    w.append("} // namespace kvn::bus")
    write(out, unit + "Proxy.h", "\n".join(w) + "\n")


def proxy_arg(lib, p):
    t = p.type
    if t in lib.interfaces or t in BASE_INTERFACES:
        return "QVariant::fromValue(%s)" % p.name
    return variant_from(lib, t, p.name)


def introspection_fragments(lib):
    """The XML of each bus interface, as BusInterfaces.xml has it (without annotations)."""
    text = introspection_xml(lib, False)
    parts = {}
    for i in bus_interfaces(lib):
        start = text.index('  <interface name="%s.Automation.%s">' % (lib.bus, i.name))
        end = text.index("  </interface>\n", start) + len("  </interface>\n")
        parts[i.name] = text[start:end]
    return parts


EMITTERS["bus"] = emit_bus


def main(argv):
    if len(argv) >= 3 and argv[1] == "--check-lock":
        folder = argv[2]
        lib = load(folder)
        lock_path = os.path.join(folder, "interfaces.lock")
        errors = check_lock(lib, open(lock_path, encoding="utf-8").read())
        for e in errors:
            print("%s: %s" % (lock_path, e), file=sys.stderr)
        return 1 if errors else 0
    if len(argv) >= 3 and argv[1] == "--write-lock":
        folder = argv[2]
        lib = load(folder)
        text = "# Published interfaces: slot, kind, name and parameter types. A change here breaks\n" \
               "# every client built against them; extend an interface by a new one with a new IID.\n"
        write(folder, "interfaces.lock", text + "\n".join(lock_lines(lib)) + "\n")
        return 0
    if len(argv) < 3:
        print("usage: kvnidl.py <idl folder> <output folder> [stages]", file=sys.stderr)
        return 2
    stages = argv[3].split(",") if len(argv) > 3 else ["abi"]
    try:
        generate(argv[1], argv[2], stages)
    except IdlError as e:
        print("kvnidl: %s" % e, file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
