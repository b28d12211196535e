// A static server for the browser build, on 127.0.0.1 only. With `isolated` it sends the
// cross-origin isolation headers the threaded build needs (shared memory between workers).
//
//   node web/serve.mjs DIR [PORT] [--isolated]     prints the page's address, serves until killed
import fs from "node:fs";
import http from "node:http";
import path from "node:path";
import { fileURLToPath } from "node:url";

const kTypes = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm",
                 ".data": "application/octet-stream", ".svg": "image/svg+xml",
                 ".webmanifest": "application/manifest+json" };

// Resolves with the listening server; its address is server.address().port on 127.0.0.1.
export function serve(root, { port = 0, isolated = false } = {}) {
  const top = path.resolve(root);
  const server = http.createServer((req, res) => {
    let name;
    try {
      name = decodeURIComponent(new URL(req.url, "http://127.0.0.1").pathname).replace(/^\/+/, "");
    } catch {
      res.writeHead(400).end();
      return;
    }
    const file = path.resolve(top, name || "breachline.html");
    // Nothing outside the build folder, whatever the address says.
    if (!file.startsWith(top + path.sep) || !fs.statSync(file, { throwIfNoEntry: false })?.isFile()) {
      res.writeHead(404).end();
      return;
    }
    const headers = { "Content-Type": kTypes[path.extname(file)] || "application/octet-stream",
                      "Cache-Control": "no-store" };
    if (isolated) {
      headers["Cross-Origin-Opener-Policy"] = "same-origin";
      headers["Cross-Origin-Embedder-Policy"] = "require-corp";
    }
    res.writeHead(200, headers);
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((ok, bad) => {
    server.once("error", bad);
    server.listen(port, "127.0.0.1", () => ok(server));
  });
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const args = process.argv.slice(2);
  const isolated = args.includes("--isolated");
  const [root, port = "0"] = args.filter((a) => a !== "--isolated");
  if (!root) {
    console.error("usage: node web/serve.mjs DIR [PORT] [--isolated]");
    process.exit(2);
  }
  const server = await serve(root, { port: Number(port), isolated });
  console.log(`Breachline is at http://127.0.0.1:${server.address().port}/breachline.html`);
}
