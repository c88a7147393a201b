#!/usr/bin/env node
// A small static server for the web build's folder (build/web): the right types (application/wasm
// for instantiateStreaming), gzip for whoever accepts it, validators so a second visit downloads
// nothing that did not change, and nothing outside the folder. It listens on 127.0.0.1 unless told
// otherwise (--host 0.0.0.0 to reach it from a phone on the same network).
//
//   node tests/web/serve.js DIR [--host H] [--port N]     (port 0: any free one)
//   require('./serve').serve({root, host, port}) -> Promise<{server, url, port}>
'use strict';
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const zlib = require('zlib');

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.json': 'application/json; charset=utf-8',
  '.webmanifest': 'application/manifest+json; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
  '.ico': 'image/x-icon',
  '.txt': 'text/plain; charset=utf-8',
};
const COMPRESSIBLE = new Set(['.html', '.js', '.mjs', '.css', '.json', '.webmanifest', '.wasm', '.data', '.svg', '.txt']);

// gzip once per file version; the game's files are a few megabytes at most
const gzipped = new Map();
function gzipOf(file, stat) {
  const key = file + ':' + stat.mtimeMs + ':' + stat.size;
  let body = gzipped.get(key);
  if (!body) {
    body = zlib.gzipSync(fs.readFileSync(file), { level: 9 });
    gzipped.set(key, body);
  }
  return body;
}

// The file a request path names inside root, or null for anything that would leave it.
function fileFor(root, urlPath) {
  let decoded;
  try {
    decoded = decodeURIComponent(urlPath.split('?')[0].split('#')[0]);
  } catch (e) {
    return null;
  }
  if (decoded.includes('\0')) return null;
  const file = path.resolve(root, '.' + path.posix.normalize('/' + decoded));
  if (file !== root && !file.startsWith(root + path.sep)) return null;
  return file;
}

function handler(root, log) {
  return (req, res) => {
    const done = (code, text) => {
      res.writeHead(code, { 'Content-Type': 'text/plain; charset=utf-8', 'Cache-Control': 'no-store' });
      res.end(req.method === 'HEAD' ? undefined : text + '\n');
      if (log) log(`${code} ${req.method} ${req.url}`);
    };
    if (req.method !== 'GET' && req.method !== 'HEAD') return done(405, 'method not allowed');
    let file = fileFor(root, req.url || '/');
    if (!file) return done(403, 'forbidden');
    let stat;
    try {
      stat = fs.statSync(file);
      if (stat.isDirectory()) {
        file = path.join(file, 'index.html');
        stat = fs.statSync(file);
      }
    } catch (e) {
      return done(404, 'not found');
    }
    if (!stat.isFile()) return done(404, 'not found');
    const ext = path.extname(file).toLowerCase();
    const etag = `"${stat.size.toString(16)}-${Math.floor(stat.mtimeMs).toString(16)}"`;
    const headers = {
      'Content-Type': TYPES[ext] || 'application/octet-stream',
      'Cache-Control': 'no-cache',  // always asked again, answered 304 while it has not changed
      'ETag': etag,
      'Last-Modified': stat.mtime.toUTCString(),
      'X-Content-Type-Options': 'nosniff',
      'Vary': 'Accept-Encoding',
    };
    if (req.headers['if-none-match'] === etag) {
      res.writeHead(304, headers);
      res.end();
      if (log) log(`304 ${req.method} ${req.url}`);
      return;
    }
    const wantsGzip = /\bgzip\b/.test(req.headers['accept-encoding'] || '');
    let body;
    if (wantsGzip && COMPRESSIBLE.has(ext)) {
      body = gzipOf(file, stat);
      headers['Content-Encoding'] = 'gzip';
    } else {
      body = fs.readFileSync(file);
    }
    headers['Content-Length'] = body.length;
    res.writeHead(200, headers);
    res.end(req.method === 'HEAD' ? undefined : body);
    if (log) log(`200 ${req.method} ${req.url} ${body.length}`);
  };
}

function serve({ root, host = '127.0.0.1', port = 0, log = null }) {
  const folder = fs.realpathSync(path.resolve(root));
  const server = http.createServer(handler(folder, log));
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, host, () => {
      const actual = server.address().port;
      const shown = host === '0.0.0.0' || host === '::' ? '127.0.0.1' : host;
      resolve({ server, port: actual, url: `http://${shown}:${actual}/` });
    });
  });
}

function lanAddresses() {
  const found = [];
  for (const list of Object.values(os.networkInterfaces()))
    for (const a of list || []) if (a.family === 'IPv4' && !a.internal) found.push(a.address);
  return found;
}

if (require.main === module) {
  const args = process.argv.slice(2);
  let root = null, host = '127.0.0.1', port = 8080, verbose = false;
  for (let i = 0; i < args.length; ++i) {
    if (args[i] === '--host') host = args[++i];
    else if (args[i] === '--port') port = Number(args[++i]);
    else if (args[i] === '--verbose') verbose = true;
    else if (!root) root = args[i];
    else { console.error(`serve.js: unknown argument ${args[i]}`); process.exit(2); }
  }
  if (!root || !Number.isInteger(port) || port < 0 || port > 65535 || !host) {
    console.error('usage: serve.js DIR [--host H] [--port N] [--verbose]');
    process.exit(2);
  }
  serve({ root, host, port, log: verbose ? (l) => console.log(l) : null }).then(({ port: p, url }) => {
    console.log(`Karvelo: ${url}`);
    if (host === '0.0.0.0') for (const a of lanAddresses()) console.log(`  on this network: http://${a}:${p}/`);
    console.log('Ctrl+C stops it.');
  }, (e) => {
    console.error(`serve.js: cannot listen on ${host}:${port}: ${e.message}`);
    process.exit(1);
  });
}

module.exports = { serve, fileFor };
