-- wrk script: the configuration request the game sends at boot.
wrk.method = "POST"
wrk.headers["Content-Type"] = "application/json"
wrk.headers["Quillfen-Token"] = os.getenv("MW_BENCH_TOKEN")
wrk.body = '{"bundleId":"com.quillfen.marrowick","qfUid":"0123456789abcdef0123456789abcdef","platform":"Android","buildNumber":105}'

function done(summary, latency, requests)
  io.write(string.format("requests %d\n", summary.requests))
  io.write(string.format("requests/s %.0f  p50 %.2f ms  p99 %.2f ms  errors %d (connect %d, read %d, write %d, timeout %d, non-2xx %d)\n",
    summary.requests / (summary.duration / 1e6), latency:percentile(50) / 1000, latency:percentile(99) / 1000,
    summary.errors.connect + summary.errors.read + summary.errors.write + summary.errors.timeout + summary.errors.status,
    summary.errors.connect, summary.errors.read, summary.errors.write, summary.errors.timeout, summary.errors.status))
end
