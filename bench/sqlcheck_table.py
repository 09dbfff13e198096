#!/usr/bin/env python3
"""Size-versus-time table of the statistic SQL check from bench_sqlcheck's JSON output.

    bench_sqlcheck --benchmark_min_time=0.2 --benchmark_repetitions=3 \
        --benchmark_report_aggregates_only=true --benchmark_format=json > sqlcheck.json
    python3 bench/sqlcheck_table.py sqlcheck.json
"""
import json
import sys

data = json.load(open(sys.argv[1]))
times = {}
for bench in data['benchmarks']:
    if bench.get('aggregate_name', 'median') != 'median':
        continue
    kind, family, size = bench['run_name'].split('/')
    times[(kind, family, int(size))] = bench['cpu_time']

families = []
for kind, family, size in times:
    if family not in families:
        families.append(family)
print('| family | size | check (ms) | split pass (ms) | check / split | check 200 KB / 20 KB |')
print('|---|---|---|---|---|---|')
for family in families:
    for size in (20 << 10, 200 << 10, 1 << 20):
        check, split = times[('check', family, size)], times[('split', family, size)]
        growth = ''
        if size == 200 << 10:
            growth = '%.1f' % (check / times[('check', family, 20 << 10)])
        print('| %s | %d KB | %.2f | %.2f | %.2f | %s |' % (family, size >> 10, check, split, check / split, growth))
