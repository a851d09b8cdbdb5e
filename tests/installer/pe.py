"""What a Windows executable carries in its resources, read from the PE file's bytes: the icon groups, the version
resource and the application manifest, and the libraries it imports. Windows' own readers (Explorer's details,
inventory tools, the loader) see the same tables. And the images of an .ico file, to set beside an icon group."""

import struct
import xml.etree.ElementTree as ElementTree

RT_ICON = 3
RT_GROUP_ICON = 14
RT_VERSION = 16
RT_MANIFEST = 24


def _directory(executable, index):
    """(RVA of data directory index, a function from RVA to file offset); RVA 0 where the file has none."""
    header = struct.unpack_from("<I", executable, 0x3C)[0]
    if executable[header:header + 4] != b"PE\0\0":
        return 0, None
    sections, optional_size = struct.unpack_from("<H12xH", executable, header + 6)
    optional = header + 24
    # The data directories (PE32+ and PE32 keep them at different offsets).
    directories = optional + (112 if struct.unpack_from("<H", executable, optional)[0] == 0x20B else 96)

    def file_offset(rva):
        for number in range(sections):
            size, address, _, raw = struct.unpack_from("<4I", executable, optional + optional_size + 40 * number + 8)
            if address <= rva < address + max(size, 1):
                return raw + rva - address
        raise ValueError(f"no section holds {rva:#x}")

    return struct.unpack_from("<I", executable, directories + index * 8)[0], file_offset


def imported_libraries(executable):
    """The names of the DLLs the import table names, in lower case: what the loader maps before the program runs."""
    imports_rva, file_offset = _directory(executable, 1)
    if not imports_rva:
        return set()
    names = set()
    entry = file_offset(imports_rva)
    while True:
        lookup, _, _, name_rva, thunks = struct.unpack_from("<5I", executable, entry)
        if not (lookup or name_rva or thunks):
            return names
        start = file_offset(name_rva)
        names.add(executable[start:executable.index(b"\0", start)].decode("ascii").lower())
        entry += 20


def resources(executable, type_id):
    """(name, data) of every resource of one type, in the table's order (named before numbered); the first language
    of each."""
    resources_rva, file_offset = _directory(executable, 2)
    if not resources_rva:
        return []
    base = file_offset(resources_rva)

    def entries(offset):
        named, numbered = struct.unpack_from("<2H", executable, base + offset + 12)
        for number in range(named + numbered):
            yield struct.unpack_from("<2I", executable, base + offset + 16 + 8 * number)

    found = []
    for name, target in entries(0):
        if name == type_id and target & 0x80000000:
            for item_name, languages in entries(target & 0x7FFFFFFF):
                for _, leaf in entries(languages & 0x7FFFFFFF):
                    rva, size = struct.unpack_from("<2I", executable, base + leaf)
                    found.append((item_name, executable[file_offset(rva):file_offset(rva) + size]))
                    break
    return found


def first_icon_group(executable):
    """The images of the first icon group, the one Windows shows, in the group's order; [] without one."""
    groups = [data for _, data in resources(executable, RT_GROUP_ICON)]
    if not groups:
        return []
    icons = dict(resources(executable, RT_ICON))
    _, _, count = struct.unpack_from("<3H", groups[0])
    return [icons.get(struct.unpack_from("<H", groups[0], 6 + 14 * number + 12)[0]) for number in range(count)]


def ico_images(path):
    """The images of a .ico file, each as its bytes."""
    with open(path, "rb") as icon:
        data = icon.read()
    _, _, count = struct.unpack_from("<3H", data)
    images = []
    for number in range(count):
        size, offset = struct.unpack_from("<2I", data, 6 + 16 * number + 8)
        images.append(data[offset:offset + size])
    return images


def _block(data, offset):
    """One node of a version resource: (key, value, children) and the offset after it."""
    align = lambda position: (position + 3) & ~3
    length, value_length, kind = struct.unpack_from("<3H", data, offset)
    end = offset + length
    position = offset + 6
    key_end = position
    while data[key_end:key_end + 2] != b"\0\0":
        key_end += 2
    key = data[position:key_end].decode("utf-16-le")
    position = align(key_end + 2)
    if kind == 1:  # text, its length in characters with the closing NUL
        value = data[position:position + 2 * value_length].decode("utf-16-le").rstrip("\0")
        position += 2 * value_length
    else:
        value = data[position:position + value_length]
        position += value_length
    children = []
    position = align(position)
    while position < end:
        child, position = _block(data, position)
        children.append(child)
    return (key, value, children), align(end)


def version_info(executable):
    """The version resource: {"FileVersion": (a, b, c, d), "ProductVersion": (...), "strings": {language block:
    {name: text}}, "translations": [(language, code page)]}; None without one."""
    found = resources(executable, RT_VERSION)
    if not found:
        return None
    (key, fixed, children), _ = _block(found[0][1], 0)
    if key != "VS_VERSION_INFO" or struct.unpack_from("<I", fixed)[0] != 0xFEEF04BD:
        return None
    file_ms, file_ls, product_ms, product_ls = struct.unpack_from("<4I", fixed, 8)
    split = lambda ms, ls: (ms >> 16, ms & 0xFFFF, ls >> 16, ls & 0xFFFF)
    info = {"FileVersion": split(file_ms, file_ls), "ProductVersion": split(product_ms, product_ls),
            "strings": {}, "translations": []}
    for name, _, blocks in children:
        if name == "StringFileInfo":
            for language, _, values in blocks:
                info["strings"][language.lower()] = {value_name: text for value_name, text, _ in values}
        elif name == "VarFileInfo":
            for _, pairs, _ in blocks:
                info["translations"] += [struct.unpack_from("<2H", pairs, at) for at in range(0, len(pairs), 4)]
    return info


def manifest(executable):
    """The application manifest Windows reads before the program starts (resource 1 of RT_MANIFEST), parsed; None
    without one."""
    for name, data in resources(executable, RT_MANIFEST):
        if name == 1:
            return ElementTree.fromstring(data)
    return None


def execution_level(root):
    """The requestedExecutionLevel of a parsed manifest, or None."""
    for element in root.iter():
        if element.tag.endswith("}requestedExecutionLevel"):
            return element.get("level")
    return None
