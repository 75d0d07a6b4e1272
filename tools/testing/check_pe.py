#!/usr/bin/python3
"""Reads a Windows executable's PE header back and checks what the build asked
for: the machine, the GUI subsystem, ASLR (a dynamic base with relocations,
high-entropy addresses on x86-64), DEP, only system DLLs imported (the C++
runtime is linked in), the manifest, icon and version resources, no link
time in the header (the same sources give the same bytes), no symbol table,
the stack protector's guard seeded by the program's own run time from
RtlGenRandom, not by libssp's through CryptoAPI, and no ole32 among the
imports.

    check_pe.py PROGRAM.exe x86_64|i686

Prints one line per check; the exit status is the number that failed.
"""

import struct
import sys

from checks import check, finish

MACHINES = {"x86_64": 0x8664, "i686": 0x14C}
SUBSYSTEM_WINDOWS_GUI = 2
HIGH_ENTROPY_VA, DYNAMIC_BASE, NX_COMPAT = 0x0020, 0x0040, 0x0100
RT_ICON_GROUP, RT_VERSION, RT_MANIFEST = 14, 16, 24
SYSTEM_DLLS = {"kernel32.dll", "user32.dll", "gdi32.dll", "comctl32.dll", "msvcrt.dll",
               "advapi32.dll", "shell32.dll", "ole32.dll", "oleaut32.dll", "oleacc.dll"}


class Image:
    def __init__(self, data):
        self.data = data
        pe = struct.unpack_from("<I", data, 0x3C)[0]
        if data[pe:pe + 4] != b"PE\0\0":
            raise ValueError("not a PE image")
        (self.machine, sections, self.timestamp, self.symbol_table, self.symbols, optional_size,
         _) = struct.unpack_from("<HHIIIHH", data, pe + 4)
        optional = pe + 24
        magic = struct.unpack_from("<H", data, optional)[0]
        self.pe32plus = magic == 0x20B
        self.subsystem, self.dll_characteristics = struct.unpack_from("<HH", data, optional + 68)
        directories = optional + (112 if self.pe32plus else 96)
        self.directories = [struct.unpack_from("<II", data, directories + 8 * i) for i in range(16)]
        self.sections = []
        table = optional + optional_size
        for i in range(sections):
            _, vsize, vaddr, rsize, raddr = struct.unpack_from("<8sIIII", data, table + 40 * i)
            self.sections.append((vaddr, max(vsize, rsize), raddr))

    def offset(self, rva):
        for vaddr, size, raddr in self.sections:
            if vaddr <= rva < vaddr + size:
                return rva - vaddr + raddr
        raise ValueError(f"address {rva:#x} in no section")

    def cstring(self, rva):
        start = self.offset(rva)
        return self.data[start:self.data.index(b"\0", start)].decode("ascii")

    def imported_functions(self):
        """The DLLs imported, each with the names of the functions imported
        from it (by ordinal: "#N")."""
        rva, _ = self.directories[1]
        dlls, at = {}, self.offset(rva)
        width, ordinal_flag = (8, 1 << 63) if self.pe32plus else (4, 1 << 31)
        while True:
            entry = struct.unpack_from("<IIIII", self.data, at)
            if not any(entry):
                return dlls
            functions = dlls.setdefault(self.cstring(entry[3]), [])
            thunk = self.offset(entry[0] or entry[4])
            while True:
                value = int.from_bytes(self.data[thunk:thunk + width], "little")
                if not value:
                    break
                if value & ordinal_flag:
                    functions.append(f"#{value & 0xFFFF}")
                else:
                    functions.append(self.cstring((value & 0x7FFFFFFF) + 2))
                thunk += width
            at += 20

    def resource_types(self):
        """The resource types by id, with the ids or names under each."""
        rva, size = self.directories[2]
        if not size:
            return {}
        root = self.offset(rva)

        def entries(directory):
            named, numbered = struct.unpack_from("<HH", self.data, directory + 12)
            for i in range(named + numbered):
                key, target = struct.unpack_from("<II", self.data, directory + 16 + 8 * i)
                if key & 0x80000000:
                    at = root + (key & 0x7FFFFFFF)
                    length = struct.unpack_from("<H", self.data, at)[0]
                    key = self.data[at + 2:at + 2 + 2 * length].decode("utf-16-le")
                yield key, root + (target & 0x7FFFFFFF)

        return {kind: [name for name, _ in entries(sub)] for kind, sub in entries(root)}


def main():
    if sys.argv[1:] in (["-h"], ["--help"]):
        print(__doc__.strip())
        return
    if len(sys.argv) != 3 or sys.argv[2] not in MACHINES:
        sys.exit(__doc__.strip())
    path, arch = sys.argv[1], sys.argv[2]
    with open(path, "rb") as exe:
        image = Image(exe.read())
    resources = image.resource_types()
    flags = image.dll_characteristics
    checks = [
        (f"machine {image.machine:#x}", image.machine == MACHINES[arch]),
        (f"subsystem {image.subsystem} (Windows GUI)", image.subsystem == SUBSYSTEM_WINDOWS_GUI),
        ("dynamic base (ASLR)", flags & DYNAMIC_BASE),
        ("relocations present for ASLR", image.directories[5][1] > 0),
        ("NX compatible (DEP)", flags & NX_COMPAT),
        ("manifest resource 1", 1 in resources.get(RT_MANIFEST, [])),
        ("icon MAINICON", "MAINICON" in resources.get(RT_ICON_GROUP, [])),
        ("version resource", bool(resources.get(RT_VERSION))),
        (f"no link time in the header (TimeDateStamp {image.timestamp})", image.timestamp == 0),
        (f"stripped: no symbol table ({image.symbols} symbols at {image.symbol_table:#x})",
         image.symbols == 0 and image.symbol_table == 0),
    ]
    if arch == "x86_64":
        checks.append(("high-entropy 64-bit addresses", image.pe32plus and flags & HIGH_ENTROPY_VA))
    functions = {name.lower(): names for name, names in image.imported_functions().items()}
    imports = list(functions)
    checks.append((f"imports only system DLLs: {', '.join(imports)}",
                   all(name in SYSTEM_DLLS or name.startswith("api-ms-win-") for name in imports)))
    # The stack protector's guard is seeded by the program's own run time
    # (app/win32/StackProtector.cpp) from RtlGenRandom, not by libssp's through
    # CryptoAPI, which loads three DLLs more before main.
    crypto = [name for name in functions.get("advapi32.dll", []) if name.startswith("Crypt")]
    checks.append((f"no CryptoAPI imports (libssp's guard seeding): {', '.join(crypto) or 'none'}",
                   not crypto))
    checks.append(("the stack protector's seed from RtlGenRandom (SystemFunction036)",
                   "SystemFunction036" in functions.get("advapi32.dll", [])))
    # COM, for the screen readers' services, is loaded once the window is
    # shown; imported, ole32 comes with rpcrt4 and combase before main.
    checks.append(("ole32 not imported (loaded when the screen readers' services start)",
                   "ole32.dll" not in functions))
    for what, ok in checks:
        check(ok, what)
    finish("check_pe")


if __name__ == "__main__":
    main()
