#!/usr/bin/env python3
# The table of benchmark figures against their targets, from the JSON files scripts/bench
# leaves in its results folder: bench/table.py RESULTS WITH_SESSION(0|1).
import json, os, statistics, sys

results, with_session = sys.argv[1], sys.argv[2] == "1"

def load(name):
    path = os.path.join(results, name + ".json")
    with open(path) as f:
        return json.load(f)

def runs(doc, prefix):
    """The individual repetitions of a benchmark, or its median where only aggregates were
    reported."""
    found = [b for b in doc["benchmarks"] if b["name"].startswith(prefix)
             and not b.get("error_occurred")]
    single = [b for b in found if b.get("run_type") == "iteration"]
    return single or [b for b in found if b.get("aggregate_name") == "median"]

def median(values):
    return statistics.median(values) if values else float("nan")

unit = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}

def seconds(b, key="real_time"):
    return b[key] * unit[b["time_unit"]]

rows = []  # (what, figure, target, verdict)
missed = []

def row(what, value, fmt, target=None, ok=None):
    figure = fmt.format(value) if value == value else "no result"
    verdict = "" if ok is None else ("met" if ok else "MISSED")
    if ok is False:
        missed.append(what)
    rows.append((what, figure, target or "(report)", verdict))

# Frame cost and idle allocations: every frame of a repetition (100 whole trade games, or as
# many frames), the script's part included, in wall time; the headless sound mixing apart.
frame = load("bench_frame")
for name, what, p50_target, p999_target in (
        ("BM_TradeFrame/40/", "trade screen, busy, 40 toys a side", 25, 100),
        ("BM_PopFrame", "pop screen, sliding", 20, 100)):
    reps = runs(frame, name)
    get = lambda k: median([b[k] for b in reps])
    worst = lambda k: max([b[k] for b in reps], default=float("nan"))
    row(f"Frame, {what}: p50 (wall)", get("p50_us"), "{:.1f} us", f"<= {p50_target} us",
        get("p50_us") <= p50_target)
    row(f"  p99 / p99.9 (wall), median of the runs", (get("p99_us"), get("p999_us")),
        "{0[0]:.0f} / {0[1]:.0f} us", f"p99.9 <= {p999_target} us",
        get("p999_us") <= p999_target)
    row(f"  worst frame (wall / CPU), worst of the runs", (worst("max_us"), worst("cpu_max_us")),
        "{0[0]:.0f} / {0[1]:.0f} us")
    row(f"  headless sound mixing in the frame: p50 / worst", (get("mix_p50_us"),
        worst("mix_max_us")), "{0[0]:.1f} / {0[1]:.0f} us")
for toys in ("10", "160"):
    reps = runs(frame, "BM_TradeFrame/" + toys + "/")
    get = lambda k: median([b[k] for b in reps])
    row(f"Frame, trade screen, busy, {toys} toys a side: p50 / p99.9 (wall)",
        (get("p50_us"), get("p999_us")), "{0[0]:.1f} / {0[1]:.0f} us")
reps = runs(frame, "BM_TradeFrame/40/")
win = max([b.get("win_wall_us", float("nan")) for b in reps], default=float("nan"))
row("The frame that opens the win panel, 40 bot toys, SQLite store: worst (wall)", win,
    "{:.0f} us", "<= 1000 us", win <= 1000)
for arg, what in (("0", "main menu"), ("1", "trade screen"), ("2", "pop screen")):
    reps = runs(frame, "BM_IdleFrame/" + arg + "/")
    mine = max([b["allocs"] for b in reps], default=float("nan"))
    every = max([b["allocs_all_threads"] for b in reps], default=float("nan"))
    frames = median([b["frames"] for b in reps])
    row(f"Idle frame with a mouse resting, {what}: p50 (wall)",
        median([b["p50_us"] for b in reps]), "{:.1f} us")
    # A count, never a rounded rate: one allocation shows as 1.
    row(f"Heap allocations in {frames:.0f} idle frames, {what}: game thread / all threads",
        (mine, every), "{0[0]:.0f} / {0[1]:.0f}", "0", mine == 0 and every == 0)

# Rendering.
render = load("bench_render")
for arg, what in (("0", "main menu"), ("1", "trade screen"), ("2", "pop screen")):
    reps = runs(render, "BM_DrawFrame/" + arg + "/")
    row(f"Software renderer, one frame of the {what} at 1080 x 1920",
        median([seconds(b) * 1e3 for b in reps]), "{:.1f} ms")
reps = runs(render, "BM_RasteriseEverySprite")
row("Rasterising every sprite (" + (f"{int(reps[0]['sprites'])}" if reps else "?") +
    " files) at its own size", median([seconds(b) * 1e3 for b in reps]), "{:.0f} ms")

# Start-up.
start = load("bench_startup")
reps = runs(start, "BM_ProcessToMenuFrame/")
med = median([seconds(b) * 1e3 for b in reps])
row("Start-up: program start to the main menu's first frame (median)", med, "{:.0f} ms",
    "<= 90 ms", med <= 90)
reps = runs(start, "BM_ProcessToMenuFrameFirstStart")
med = median([seconds(b) * 1e3 for b in reps])
row("  the same, first start (raster cache empty)", med, "{:.0f} ms", "<= 150 ms", med <= 150)
for arg, what in (("0", "no raster cache"), ("1", "raster cache filled")):
    reps = runs(start, "BM_MenuFrameInProcess/" + arg + "/")
    if not reps:
        continue
    get = lambda k: median([b[k] for b in reps])
    row(f"  in process, {what}: boot / first frame", (get("boot_ms"), get("first_frame_ms")),
        "{0[0]:.0f} / {0[1]:.0f} ms")
    row(f"  in process, {what}: rasterising / reading rasters / text",
        (get("raster_ms"), get("raster_read_ms"), get("text_ms")),
        "{0[0]:.0f} / {0[1]:.0f} / {0[2]:.1f} ms")
synth = start.get("context", {}).get("sound_synthesis_ms")
if synth:
    row("  synthesising the sounds (on a worker, off the start path)", float(synth), "{:.0f} ms")

# The window, on a virtual display, against the bare SDL2 window in the same rounds.
window = load("bench_window")
for arg, what, target in (("0", "warm", 1.10), ("1", "no raster cache", 1.15)):
    reps = runs(window, "BM_WindowStart/" + arg + "/")
    get = lambda k: median([b[k] for b in reps])
    row(f"Window start, {what}: spawn to the first present / the bare window's",
        (get("game_ms"), get("peer_ms"), get("ratio")), "{0[0]:.0f} / {0[1]:.0f} ms, {0[2]:.2f}x",
        f"<= {target:.2f}x", get("ratio") <= target)
    row(f"  every picture in place / peak memory (the bare window's)",
        (get("sharp_ms"), get("rss_mb"), get("peer_rss_mb")),
        "{0[0]:.0f} ms / {0[1]:.0f} MB ({0[2]:.0f} MB)",
        "<= 150 ms" if arg == "1" else None, get("sharp_ms") <= 150 if arg == "1" else None)
for arg, what in (("0", "main menu"), ("1", "trade screen"), ("2", "pop screen")):
    reps = runs(window, "BM_WindowIdle/" + arg + "/")
    cpu = median([b["cpu_percent"] for b in reps])
    row(f"Idle window CPU, {what} (the bare window's)",
        (cpu, median([b["peer_cpu_percent"] for b in reps])), "{0[0]:.0f} % ({0[1]:.0f} %)",
        "<= 20 %", cpu <= 20)

# Saving.
save = load("bench_save")
reps = runs(save, "BM_ProfileSaveWithoutFlush")
cpu = median([seconds(b, "cpu_time") * 1e6 for b in reps])
row("Profile save of the whole catalogue, without the flush (CPU)", cpu, "{:.1f} us", "<= 50 us",
    cpu <= 50)
reps = runs(save, "BM_ProfileSaveWithFlush")
row("Profile save with SQLite's write and flush (CPU)",
    median([seconds(b, "cpu_time") * 1e6 for b in reps]), "{:.0f} us")
for name, what, scale, fmt in (
        ("BM_ProfileSaveWithFlush", "Profile save with the flush (wall)", 1e6, "{:.0f} us"),
        ("BM_PurchaseSaves", "A purchase: two saves of two different texts (wall)", 1e6,
         "{:.0f} us"),
        ("BM_BuyItem", "The game's purchase as it is (wall)", 1e6, "{:.0f} us"),
        ("BM_ReturnPileOf20", "A returned pile of 20 toys: 20 saves (wall)", 1e3, "{:.1f} ms")):
    reps = runs(save, name)
    row(what, median([seconds(b) * scale for b in reps]), fmt)

# Memory.
if with_session:
    session = load("bench_session")
    reps = runs(session, "BM_TenMinuteSession")
    peak = max([b["peak_rss_mb"] for b in reps], default=float("nan"))
    row("Peak resident memory, 10-minute session", peak, "{:.0f} MB", "<= 120 MB", peak <= 120)

# Tweens, against tweeny in the same run.
tween = load("bench_tween")
def per_tween(name):
    reps = runs(tween, name + "/")
    return median([seconds(b, "cpu_time") * 1e9 / b["tweens"] for b in reps])
ours, floats = per_tween("BM_PositionTweens"), per_tween("BM_FloatTweens")
deep = per_tween("BM_PositionTweensDepth4")
theirs = per_tween("BM_TweenyFloatTweens")
row("Tween engine: position tween per frame", ours, "{:.1f} ns", "< 100 ns", ours < 100)
row("Tween engine: position tween per frame at depth 4", deep, "{:.1f} ns", "<= 30 ns",
    deep <= 30)
row("Tween engine: ratio to tweeny (position / tweeny float)", ours / theirs, "{:.2f}", "<= 1.5",
    ours / theirs <= 1.5)
row("  float tweens / tweeny float", floats / theirs, "{:.2f}")

width = max(len(r[0]) for r in rows)
lines = [f"| {'figure':<{width}} | result | target | |", f"|{'-' * (width + 2)}|---|---|---|"]
lines += [f"| {w:<{width}} | {f} | {t} | {v} |" for w, f, t, v in rows]
table = "\n".join(lines)
print(table)
with open(os.path.join(results, "table.md"), "w") as f:
    f.write(table + "\n")
if missed:
    print("\nmissed: " + "; ".join(missed))
    sys.exit(1)
