"""The CLDR reader that every locale-data converter uses.

Reads CLDR (release 41) from its installed XML tree (ORV_CLDR_DIR, /usr/share/unicode/cldr by
default) with xml.etree: nothing is fetched, DTDs are read only as local files (for the kinds
of attributes). Everything parsed is cached for the life of the process, and flattened locale
files are also cached on disk when a cache directory is given (see Cldr), so that the many
converter processes of one build parse each file once.

Locale data (LDML: main/, collation/, rbnf/, annotations/ ...) is flattened into paths:

    dates/calendars/calendar[type=gregorian]/months/monthContext[type=format]/monthWidth[type=wide]/month[type=1]

One segment per element: its name, then its distinguishing attributes as [name=value] in name
order, then "%ALT" when it carries alt="ALT" ("language[type=az]%short"): alternative forms are
kept apart from the standard one. A path leads to the element's text (leaf elements only), or
with a last segment "@NAME" to the value attribute NAME ("pattern/@numbers"). Which attributes
are distinguishing, values or metadata comes from the DTD's annotations. <special> elements
(other vendors' extensions) are skipped.

A value "∅∅∅" (CLDR's no-inheritance marker) means that the locale has no value there and
must not inherit one: lookups give None.

Each value carries its draft status. A lookup accepts values down to a minimum draft level,
"contributed" unless the caller says otherwise ("approved" > "contributed" > "provisional" >
"unconfirmed"); a value below it is treated as missing, so the lookup inherits.

Inheritance (what resolve() and resolve_tree() apply):
  - the parent chain: parentLocales of supplementalData.xml where given, else truncation at the
    last "_", and "root" last (parent_chain());
  - root aliases: <alias source="locale" path="../x"/> makes its parent element stand for the
    element at the path (relative to that parent element). A lookup that finds nothing along
    the chain rewrites the path through the longest aliased prefix and starts again from the
    requested locale, so a child's own data at the target wins.

Supplemental and BCP 47 files are returned as parsed element trees (supplemental(), bcp47()):
they are tables, better read directly than flattened.
"""
import marshal
import os
import re
import xml.etree.ElementTree as ET
from bisect import bisect_left

DEFAULT_ROOT = "/usr/share/unicode/cldr"
DRAFT_LEVELS = {"approved": 3, "true": 3, "contributed": 2, "provisional": 1, "unconfirmed": 0, "false": 3}
CACHE_FORMAT = 2  # bump when the flattened form changes
NO_INHERITANCE = "\u2205\u2205\u2205"


class CldrError(Exception):
    """Malformed or missing CLDR input."""


class LdmlFile:
    """One LDML file, flattened section by section (a section is a child of <ldml>: "numbers",
    "dates", ...) on first use. For a section, `values` maps path -> (text, draft level) in
    document order and `aliases` maps the path of an aliased element -> the path it stands
    for."""

    def __init__(self, reader, path, locale):
        self.reader = reader
        self.path = path
        self.locale = locale
        self._sections = {}
        self._sorted = {}

    def section(self, name):
        """(values, aliases) of the section `name` (empty when the file has none)."""
        s = self._sections.get(name)
        if s is None:
            s = self._sections[name] = self.reader._load_section(self, name)
        return s

    def sections(self):
        return self.reader._section_names(self)

    def get(self, path):
        return self.section(_section_of(path))[0].get(path)

    def alias(self, path):
        return self.section(_section_of(path))[1].get(path)

    def aliases_under(self, prefix):
        """(path, target) of the aliases strictly below `prefix` ("" for all)."""
        names = [_section_of(prefix)] if prefix else self.sections()
        start = prefix + "/" if prefix else ""
        return [(a, t) for n in names for a, t in self.section(n)[1].items() if a.startswith(start) and a != prefix]

    def paths_under(self, prefix):
        """The value paths strictly below `prefix` ("" for all), in path order."""
        names = [_section_of(prefix)] if prefix else self.sections()
        out = []
        for n in names:
            keys = self._sorted.get(n)
            if keys is None:
                keys = self._sorted[n] = sorted(self.section(n)[0])
            if not prefix:
                out.extend(keys)
                continue
            start = prefix + "/"
            i = bisect_left(keys, start)
            while i < len(keys) and keys[i].startswith(start):
                out.append(keys[i])
                i += 1
        return out

    def values_under(self, prefix):
        """path -> (text, draft) below `prefix`."""
        out = {}
        for p in self.paths_under(prefix):
            out[p] = self.get(p)
        return out


def _section_of(path):
    end = len(path)
    for i, c in enumerate(path):
        if c in "/[%":
            end = i
            break
    return path[:end]


def split_path(path):
    """Splits a path into segments at "/" outside brackets."""
    segments, depth, start = [], 0, 0
    for i, c in enumerate(path):
        if c == "[":
            depth += 1
        elif c == "]":
            depth -= 1
        elif c == "/" and depth == 0:
            segments.append(path[start:i])
            start = i + 1
    segments.append(path[start:])
    return [s for s in segments if s]


def segment(name, attrs, alt=None):
    """The path segment of an element."""
    s = name + "".join(f"[{k}={attrs[k]}]" for k in sorted(attrs))
    return s + "%" + alt if alt else s


_XPATH_STEP = re.compile(r"^([A-Za-z0-9_:-]+)((?:\[@[A-Za-z0-9_:-]+=(?:'[^']*'|\"[^\"]*\")\])*)$")
_XPATH_ATTR = re.compile(r"\[@([A-Za-z0-9_:-]+)=(?:'([^']*)'|\"([^\"]*)\")\]")


def _xpath_to_segments(xpath, base):
    """Resolves an alias path (XPath steps, ".." for the parent) against the segment list `base`."""
    out = list(base)
    for step in split_path(xpath):
        if step == "..":
            if not out:
                raise CldrError(f"alias path {xpath!r} climbs above the root")
            out.pop()
            continue
        m = _XPATH_STEP.match(step)
        if not m:
            raise CldrError(f"alias path step {step!r} not understood")
        attrs = {}
        alt = None
        for am in _XPATH_ATTR.finditer(m.group(2)):
            value = am.group(2) if am.group(2) is not None else am.group(3)
            if am.group(1) == "alt":
                alt = value
            else:
                attrs[am.group(1)] = value
        out.append(segment(m.group(1), attrs, alt))
    return out


class AttributeKinds:
    """Distinguishing, value and metadata attributes per element, from a DTD's annotations."""

    _ATTLIST = re.compile(r"<!ATTLIST\s+(\S+)\s+(\S+)[^>]*>((?:\s*<!--@[^>]*-->)*)")

    def __init__(self, dtd_path):
        self.kinds = {}
        with open(dtd_path, encoding="utf-8") as f:
            text = f.read()
        for m in self._ATTLIST.finditer(text):
            element, attr, notes = m.group(1), m.group(2), m.group(3)
            if "@VALUE" in notes:
                kind = "value"
            elif "@METADATA" in notes:
                kind = "metadata"
            else:
                kind = "distinguishing"
            self.kinds[(element, attr)] = kind


class Cldr:
    """The reader. `root` is the CLDR directory (default: $ORV_CLDR_DIR or /usr/share/unicode/cldr);
    `cache_dir`, when given, keeps flattened files between processes (validated by each source
    file's size and modification time)."""

    def __init__(self, root=None, cache_dir=None):
        self.root = root or os.environ.get("ORV_CLDR_DIR") or DEFAULT_ROOT
        self.common = os.path.join(self.root, "common")
        if not os.path.isfile(os.path.join(self.common, "main", "root.xml")):
            raise CldrError(f"no CLDR at {self.root} (common/main/root.xml missing)")
        self.cache_dir = cache_dir
        self._trees = {}
        self._files = {}
        self._listing = {}
        self._kinds = None
        self._parents = None
        self._recent = {}

    # ---- versions and listings ------------------------------------------------------------

    @property
    def version(self):
        path = os.path.join(self.common, "dtd", "ldmlSupplemental.dtd")
        with open(path, encoding="utf-8") as f:
            m = re.search(r'cldrVersion CDATA #FIXED "([0-9.]+)"', f.read())
        if not m:
            raise CldrError(f"no CLDR version in {path}")
        return m.group(1)

    def locales(self, directory="main"):
        """The locale IDs with a file in common/DIRECTORY, sorted ("root" included)."""
        if directory not in self._listing:
            d = os.path.join(self.common, directory)
            self._listing[directory] = sorted(f[:-4] for f in os.listdir(d) if f.endswith(".xml"))
        return self._listing[directory]

    def has_locale(self, locale, directory="main"):
        return os.path.isfile(os.path.join(self.common, directory, locale + ".xml"))

    # ---- tables ------------------------------------------------------------------------------

    def _parse(self, path):
        if path not in self._trees:
            try:
                self._trees[path] = ET.parse(path).getroot()
            except (OSError, ET.ParseError) as e:
                raise CldrError(f"{path}: {e}") from e
        return self._trees[path]

    def supplemental(self, name):
        """The root element of common/supplemental/NAME.xml."""
        return self._parse(os.path.join(self.common, "supplemental", name + ".xml"))

    def bcp47(self, name=None):
        """The root element of common/bcp47/NAME.xml, or with no name a list of all of them."""
        d = os.path.join(self.common, "bcp47")
        if name is None:
            return [self._parse(os.path.join(d, f)) for f in sorted(os.listdir(d)) if f.endswith(".xml")]
        return self._parse(os.path.join(d, name + ".xml"))

    # ---- parents -----------------------------------------------------------------------------

    def parent_locales(self):
        """child -> parent, as supplementalData.xml lists them (default component only)."""
        if self._parents is None:
            parents = {}
            for group in self.supplemental("supplementalData").iter("parentLocales"):
                if group.get("component"):
                    continue
                for p in group.iter("parentLocale"):
                    for child in p.get("locales", "").split():
                        parents[child] = p.get("parent")
            self._parents = parents
        return self._parents

    @staticmethod
    def truncation_parent(locale):
        """The parent by truncation; "root" for a language alone; None for the root."""
        if locale == "root":
            return None
        i = locale.rfind("_")
        return "root" if i <= 0 else locale[:i].rstrip("_") or "root"

    def parent(self, locale):
        """CLDR's parent of a locale: parentLocales, else truncation; None for the root."""
        if locale == "root":
            return None
        return self.parent_locales().get(locale) or self.truncation_parent(locale)

    def explicit_parent(self, locale):
        """The parent when it differs from truncation (what a bundle's %%Parent entry holds)."""
        p = self.parent(locale)
        return p if p is not None and p != self.truncation_parent(locale) else None

    def parent_chain(self, locale):
        """The locale, its parents, and "root" last."""
        chain, seen = [], set()
        while locale is not None:
            if locale in seen:
                raise CldrError(f"parent cycle at {locale}")
            seen.add(locale)
            chain.append(locale)
            locale = self.parent(locale)
        return chain

    # ---- locale files ------------------------------------------------------------------------

    def _attribute_kinds(self):
        if self._kinds is None:
            self._kinds = AttributeKinds(os.path.join(self.common, "dtd", "ldml.dtd"))
        return self._kinds

    def ldml(self, locale, directory="main"):
        """The file of a locale (flattened lazily), or None when the directory has none."""
        key = (directory, locale)
        if key not in self._files:
            path = os.path.join(self.common, directory, locale + ".xml")
            self._files[key] = LdmlFile(self, path, locale) if os.path.isfile(path) else None
        return self._files[key]

    def prefetch(self, locales, sections, directory="main", jobs=None):
        """Flattens the given sections of many files at once, in `jobs` processes (default: one
        per CPU) when a cache directory is set; converters over all locales call this first."""
        files = [f for f in (self.ldml(l, directory) for l in locales) if f is not None]
        todo = [(f.path, s) for f in files for s in sections
                if s not in f._sections and self._load_disk(f.path, s) is None]
        paths = sorted({p for p, _ in todo})
        jobs = jobs or os.cpu_count() or 1
        if self.cache_dir and len(paths) > 8 and jobs > 1:
            import multiprocessing
            with multiprocessing.get_context("fork").Pool(jobs) as pool:
                pool.map(_flatten_into_cache, [(self.root, self.cache_dir, p, tuple(sections)) for p in paths],
                         chunksize=4)
        for f in files:
            for s in sections:
                f.section(s)

    def _cache_file(self, path, section):
        rel = os.path.relpath(path, self.common).replace(os.sep, "__")
        return os.path.join(self.cache_dir, f"{rel}.{section}.marshal")

    def _stamp(self, path):
        st = os.stat(path)
        return (CACHE_FORMAT, st.st_size, st.st_mtime_ns, path)

    def _load_disk(self, path, section):
        if not self.cache_dir:
            return None
        try:
            with open(self._cache_file(path, section), "rb") as f:
                stamp, values, aliases = marshal.load(f)
        except (OSError, EOFError, ValueError, TypeError):
            return None
        return (values, aliases) if stamp == self._stamp(path) else None

    def _store_disk(self, path, section, flattened):
        if not self.cache_dir:
            return
        os.makedirs(self.cache_dir, exist_ok=True)
        target = self._cache_file(path, section)
        tmp = f"{target}.{os.getpid()}.tmp"
        with open(tmp, "wb") as out:
            marshal.dump((self._stamp(path),) + flattened, out)
        os.replace(tmp, target)  # atomic: parallel converters may race on the same file

    def _section_names(self, f):
        names = self._load_disk(f.path, "%sections")
        if names is None:
            names = ([e.tag for e in self._parse_ldml(f.path) if isinstance(e.tag, str) and e.tag != "special"], {})
            self._store_disk(f.path, "%sections", names)
        return names[0]

    def _load_section(self, f, name):
        s = self._load_disk(f.path, name)
        if s is None:
            s = self._flatten(self._parse_ldml(f.path), name)
            self._store_disk(f.path, name, s)
        return s

    def _parse_ldml(self, path):
        # Locale files are big: keep the last two parsed, not all of them.
        if path in self._recent:
            return self._recent[path]
        try:
            root = ET.parse(path).getroot()
        except (OSError, ET.ParseError) as e:
            raise CldrError(f"{path}: {e}") from e
        if len(self._recent) >= 2:
            self._recent.pop(next(iter(self._recent)))
        self._recent[path] = root
        return root

    def _flatten(self, root, section):
        kinds = self._attribute_kinds().kinds
        values, aliases = {}, {}
        path = self._recent_path(root)

        def walk(elem, prefix, draft):
            tag = elem.tag
            seg = tag
            alt = None
            value_attrs = None
            if elem.attrib:
                attrs = []
                for a, v in elem.attrib.items():
                    if a == "draft":
                        draft = DRAFT_LEVELS.get(v, 3)
                    elif a == "alt":
                        alt = v
                    elif a in ("references", "standard"):
                        pass
                    else:
                        k = kinds.get((tag, a), "distinguishing")
                        if k == "distinguishing":
                            attrs.append((a, v))
                        elif k == "value":
                            if value_attrs is None:
                                value_attrs = []
                            value_attrs.append((a, v))
                if attrs:
                    attrs.sort()
                    seg = tag + "".join(f"[{a}={v}]" for a, v in attrs)
                if alt:
                    seg = seg + "%" + alt
            key = prefix + seg
            leaf = True
            for c in elem:
                ctag = c.tag
                if not isinstance(ctag, str) or ctag == "special":
                    continue
                if ctag == "alias":
                    if c.get("source") != "locale":
                        raise CldrError(f"{path}: alias source {c.get('source')!r} not supported")
                    aliases[key] = "/".join(_xpath_to_segments(c.get("path", ""), split_path(key)))
                    return
                leaf = False
            if value_attrs:
                for a, v in value_attrs:
                    values[key + "/@" + a] = (v, draft)
            if leaf:
                values[key] = (elem.text or "", draft)
                return
            key += "/"
            for c in elem:
                if isinstance(c.tag, str) and c.tag != "special":
                    walk(c, key, draft)

        for child in root:
            if child.tag == section:
                walk(child, "", 3)
        return values, aliases

    def _recent_path(self, root):
        for p, r in self._recent.items():
            if r is root:
                return p
        return "?"

    # ---- resolution --------------------------------------------------------------------------

    def _chain_files(self, locale, directory):
        return [f for f in (self.ldml(l, directory) for l in self.parent_chain(locale)) if f is not None]

    def own(self, locale, path, directory="main", draft="contributed"):
        """The locale's own value at `path` (no inheritance), or None."""
        f = self.ldml(locale, directory)
        v = f.get(path) if f else None
        return v[0] if v is not None and v[1] >= DRAFT_LEVELS[draft] else None

    def resolve(self, locale, path, directory="main", draft="contributed", with_source=False):
        """The resolved value at `path` (inheritance and aliases applied), or None. With
        `with_source`, a pair (value, locale the value came from)."""
        minimum = DRAFT_LEVELS[draft]
        files = self._chain_files(locale, directory)
        seen = set()
        while path not in seen:
            seen.add(path)
            for f in files:
                v = f.get(path)
                if v is not None and v[1] >= minimum:
                    if v[0] == NO_INHERITANCE:
                        break
                    return (v[0], f.locale) if with_source else v[0]
            else:
                rewritten = self._through_alias(files, path)
                if rewritten is None:
                    break
                path = rewritten
                continue
            break
        return (None, None) if with_source else None

    @staticmethod
    def _through_alias(files, path):
        segments = split_path(path)
        for n in range(len(segments), 0, -1):
            prefix = "/".join(segments[:n])
            for f in files:
                target = f.alias(prefix)
                if target is not None:
                    return "/".join([target] + segments[n:])
        return None

    def resolve_tree(self, locale, prefix, directory="main", draft="contributed"):
        """Every resolved value below `prefix`: relative path -> value, in path order."""
        minimum = DRAFT_LEVELS[draft]
        files = self._chain_files(locale, directory)
        result = {}

        def collect(source, target, depth):
            if depth > 16:
                raise CldrError(f"alias chain too deep at {source}")
            for f in files:
                for p in f.paths_under(source):
                    v = f.get(p)
                    rel = target + (p[len(source):] if source else "/" + p)
                    if v[1] >= minimum and rel not in result:
                        result[rel] = v[0]
            # An alias above `source` stands for the whole subtree; aliases below it for theirs.
            covering = self._through_alias(files, source)
            if covering is not None:
                collect(covering, target, depth + 1)
            for f in files:
                for a, t in f.aliases_under(source):
                    rel = a[len(source):] if source else "/" + a
                    collect(t, target + rel, depth + 1)

        collect(prefix, "", 0)
        return {k.lstrip("/"): result[k] for k in sorted(result) if result[k] != NO_INHERITANCE}


def _flatten_into_cache(job):
    """Worker of Cldr.prefetch: flattens sections of one file into the disk cache."""
    root, cache_dir, path, sections = job
    reader = Cldr(root, cache_dir)
    f = LdmlFile(reader, path, os.path.splitext(os.path.basename(path))[0])
    for s in sections:
        f.section(s)
