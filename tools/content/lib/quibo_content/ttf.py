# Reads glyph outlines straight out of a TrueType font, so letters become exact vector paths.
# Only what the generator needs: cmap (format 4), glyf (simple and composite), hmtx and a few metrics.
import struct


class Font:
    def __init__(self, path):
        with open(path, "rb") as f:
            self.data = f.read()
        self.tables = {}
        count = struct.unpack(">H", self.data[4:6])[0]
        for i in range(count):
            tag, _, offset, length = struct.unpack(">4sIII", self.data[12 + 16 * i:28 + 16 * i])
            self.tables[tag.decode("latin-1")] = (offset, length)
        head = self._table("head")
        self.units_per_em = struct.unpack(">H", head[18:20])[0]
        self._long_loca = struct.unpack(">h", head[50:52])[0] == 1
        hhea = self._table("hhea")
        self.ascender, self.descender = struct.unpack(">hh", hhea[4:8])
        self._num_hmetrics = struct.unpack(">H", hhea[34:36])[0]
        os2 = self._table("OS/2")
        # sxHeight and sCapHeight sit at the same place in every OS/2 version from 2 on.
        self.x_height, self.cap_height = struct.unpack(">hh", os2[86:90])
        self._cmap = self._read_cmap()

    def _table(self, tag):
        offset, length = self.tables[tag]
        return self.data[offset:offset + length]

    def _read_cmap(self):
        cmap = self._table("cmap")
        offset, _ = self.tables["cmap"]
        count = struct.unpack(">H", cmap[2:4])[0]
        for i in range(count):
            platform, encoding, sub = struct.unpack(">HHI", cmap[4 + 8 * i:12 + 8 * i])
            if (platform, encoding) in ((3, 1), (0, 3)):
                if struct.unpack(">H", cmap[sub:sub + 2])[0] == 4:
                    return self._cmap4(cmap, sub)
        raise ValueError("font has no Unicode BMP cmap")

    @staticmethod
    def _cmap4(cmap, sub):
        seg_x2 = struct.unpack(">H", cmap[sub + 6:sub + 8])[0]
        n = seg_x2 // 2
        ends = struct.unpack(">%dH" % n, cmap[sub + 14:sub + 14 + seg_x2])
        base = sub + 16 + seg_x2
        starts = struct.unpack(">%dH" % n, cmap[base:base + seg_x2])
        deltas = struct.unpack(">%dh" % n, cmap[base + seg_x2:base + 2 * seg_x2])
        ro_pos = base + 2 * seg_x2
        offsets = struct.unpack(">%dH" % n, cmap[ro_pos:ro_pos + seg_x2])
        table = {}
        for i in range(n):
            for code in range(starts[i], ends[i] + 1):
                if code == 0xFFFF:
                    continue
                if offsets[i] == 0:
                    gid = (code + deltas[i]) & 0xFFFF
                else:
                    at = ro_pos + 2 * i + offsets[i] + 2 * (code - starts[i])
                    gid = struct.unpack(">H", cmap[at:at + 2])[0]
                    if gid:
                        gid = (gid + deltas[i]) & 0xFFFF
                if gid:
                    table[code] = gid
        return table

    def glyph_id(self, char):
        return self._cmap[ord(char)]

    def advance(self, gid):
        hmtx = self._table("hmtx")
        index = min(gid, self._num_hmetrics - 1)
        return struct.unpack(">H", hmtx[4 * index:4 * index + 2])[0]

    def _glyph_bytes(self, gid):
        loca = self._table("loca")
        if self._long_loca:
            start, end = struct.unpack(">II", loca[4 * gid:4 * gid + 8])
        else:
            start, end = (2 * v for v in struct.unpack(">HH", loca[2 * gid:2 * gid + 4]))
        glyf_offset, _ = self.tables["glyf"]
        return self.data[glyf_offset + start:glyf_offset + end]

    def contours(self, gid):
        """The glyph's closed contours as lists of (x, y, on_curve) in font units."""
        data = self._glyph_bytes(gid)
        if not data:
            return []
        n_contours = struct.unpack(">h", data[0:2])[0]
        if n_contours >= 0:
            return self._simple(data, n_contours)
        return self._composite(data)

    @staticmethod
    def _simple(data, n_contours):
        pos = 10
        ends = struct.unpack(">%dH" % n_contours, data[pos:pos + 2 * n_contours])
        pos += 2 * n_contours
        instr_len = struct.unpack(">H", data[pos:pos + 2])[0]
        pos += 2 + instr_len
        n_points = ends[-1] + 1 if ends else 0
        flags = []
        while len(flags) < n_points:
            flag = data[pos]
            pos += 1
            flags.append(flag)
            if flag & 8:
                repeat = data[pos]
                pos += 1
                flags.extend([flag] * repeat)
        coords = []
        for short_bit, same_bit in ((2, 16), (4, 32)):
            value = 0
            axis = []
            for flag in flags:
                if flag & short_bit:
                    delta = data[pos]
                    pos += 1
                    value += delta if flag & same_bit else -delta
                elif not flag & same_bit:
                    value += struct.unpack(">h", data[pos:pos + 2])[0]
                    pos += 2
                axis.append(value)
            coords.append(axis)
        points = [(coords[0][i], coords[1][i], bool(flags[i] & 1)) for i in range(n_points)]
        result, start = [], 0
        for end in ends:
            result.append(points[start:end + 1])
            start = end + 1
        return result

    def _composite(self, data):
        pos = 10
        result = []
        while True:
            flags, gid = struct.unpack(">HH", data[pos:pos + 4])
            pos += 4
            if flags & 1:
                dx, dy = struct.unpack(">hh", data[pos:pos + 4])
                pos += 4
            else:
                dx, dy = struct.unpack(">bb", data[pos:pos + 2])
                pos += 2
            a, b, c, d = 1.0, 0.0, 0.0, 1.0
            if flags & 8:
                a = d = struct.unpack(">h", data[pos:pos + 2])[0] / 16384.0
                pos += 2
            elif flags & 0x40:
                a, d = (v / 16384.0 for v in struct.unpack(">hh", data[pos:pos + 4]))
                pos += 4
            elif flags & 0x80:
                a, b, c, d = (v / 16384.0 for v in struct.unpack(">hhhh", data[pos:pos + 8]))
                pos += 8
            for contour in self.contours(gid):
                result.append([(a * x + c * y + dx, b * x + d * y + dy, on) for x, y, on in contour])
            if not flags & 0x20:
                break
        return result

    def bounds(self, gid):
        xs, ys = [], []
        for contour in self.contours(gid):
            for x, y, _ in contour:
                xs.append(x)
                ys.append(y)
        return min(xs), min(ys), max(xs), max(ys)

    def svg_path(self, gid, scale, origin_x, baseline_y):
        """SVG path data for the glyph, scaled and flipped so y grows downwards from the baseline."""

        def pt(x, y):
            return "%.2f %.2f" % (origin_x + x * scale, baseline_y - y * scale)

        parts = []
        for contour in self.contours(gid):
            if not contour:
                continue
            # Expand implied on-curve midpoints so every quadratic segment is explicit.
            pts = []
            n = len(contour)
            for i in range(n):
                x, y, on = contour[i]
                nx, ny, non = contour[(i + 1) % n]
                pts.append((x, y, on))
                if not on and not non:
                    pts.append(((x + nx) / 2.0, (y + ny) / 2.0, True))
            start = next(i for i, p in enumerate(pts) if p[2])
            pts = pts[start:] + pts[:start]
            parts.append("M" + pt(pts[0][0], pts[0][1]))
            i = 1
            while i <= len(pts):
                x, y, on = pts[i % len(pts)]
                if on:
                    parts.append("L" + pt(x, y))
                    i += 1
                else:
                    ex, ey, _ = pts[(i + 1) % len(pts)]
                    parts.append("Q" + pt(x, y) + " " + pt(ex, ey))
                    i += 2
            parts.append("Z")
        return "".join(parts)
