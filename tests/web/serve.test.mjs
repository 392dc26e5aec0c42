// SPDX-License-Identifier: GPL-3.0-or-later
// serve.test.mjs: the server of ./web.sh (tools/webserve.py): each file with its type, gzip when
// the browser accepts it and plain when not, a HEAD answered by the head alone, the page's port
// taken again at once after a restart with a connection left open, and the next port when
// another program holds it.
import assert from 'node:assert/strict';
import {spawn} from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import net from 'node:net';
import path from 'node:path';
import {test} from 'node:test';
import zlib from 'node:zlib';

import {PAGE, SRC} from './helper.mjs';

// Starts the server on the folder from a port; resolves with the process and the port it took.
function server(port) {
  const p = spawn('python3', [path.join(SRC, 'tools/webserve.py'), PAGE, String(port)]);
  return new Promise((ok, fail) => {
    let out = '';
    p.stdout.on('data', (d) => {
      out += d;
      const m = /127\.0\.0\.1:(\d+)\//.exec(out);
      if (m) ok({p, port: Number(m[1])});
    });
    p.on('exit', (code) => fail(new Error(`the server ended with ${code}: ${out}`)));
  });
}

// Stops the server and waits for its end.
const stop = (s) => new Promise((ok) => {
  s.p.removeAllListeners('exit');
  s.p.on('exit', ok);
  s.p.kill('SIGINT');
});

// A GET (or another method) of the file with or without gzip; its status, headers and body.
function get(port, file, gzip, agent, method = 'GET') {
  return new Promise((ok, fail) => {
    const headers = gzip ? {'Accept-Encoding': 'gzip, deflate'} : {};
    http.request({host: '127.0.0.1', port, path: '/' + file, headers, agent, method}, (res) => {
      const parts = [];
      res.on('data', (d) => parts.push(d));
      res.on('end', () => ok({status: res.statusCode, headers: res.headers, body: Buffer.concat(parts)}));
    }).on('error', fail).end();
  });
}

// A HEAD of the file over a plain socket, with or without gzip: every byte the server sent
// until it closed the connection, as Latin-1 text.
function head(port, file, gzip) {
  return new Promise((ok, fail) => {
    const parts = [];
    const c = net.connect(port, '127.0.0.1', () => {
      c.write(`HEAD /${file} HTTP/1.1\r\nHost: 127.0.0.1:${port}\r\nConnection: close\r\n` +
              (gzip ? 'Accept-Encoding: gzip\r\n' : '') + '\r\n');
    });
    c.on('data', (d) => parts.push(d));
    c.on('end', () => ok(Buffer.concat(parts).toString('latin1')));
    c.on('error', fail);
    c.setTimeout(5000, () => {
      c.destroy();
      ok(Buffer.concat(parts).toString('latin1'));
    });
  });
}

// A free port to start from.
function freePort() {
  return new Promise((ok) => {
    const s = net.createServer().listen(0, '127.0.0.1', () => {
      const port = s.address().port;
      s.close(() => ok(port));
    });
  });
}

test('every file with its type, compressed for a browser that accepts gzip', async () => {
  const s = await server(await freePort());
  try {
    const cases = [['zarn.wasm', 'application/wasm'], ['zarn.js', 'text/javascript; charset=utf-8'],
                   ['index.html', 'text/html; charset=utf-8'], ['page.js', 'text/javascript; charset=utf-8'],
                   ['controls.js', 'text/javascript; charset=utf-8'],
                   ['input.js', 'text/javascript; charset=utf-8'], ['', 'text/html; charset=utf-8']];
    for (const [file, type] of cases) {
      const want = fs.readFileSync(path.join(PAGE, file || 'index.html'));
      const z = await get(s.port, file, true);
      assert.equal(z.status, 200, file);
      assert.equal(z.headers['content-type'], type, file);
      assert.equal(z.headers['content-encoding'], 'gzip', file);
      assert.ok(z.body.length < want.length / 2, `${file}: ${z.body.length} of ${want.length} bytes`);
      assert.ok(zlib.gunzipSync(z.body).equals(want), `${file} unpacks to the file`);
      const plain = await get(s.port, file, false);
      assert.equal(plain.headers['content-encoding'], undefined);
      assert.equal(plain.headers['content-type'], type, file);
      assert.ok(plain.body.equals(want), `${file} plain`);
    }
    assert.equal((await get(s.port, 'nothing.js', true)).status, 404);
    // A HEAD gets the headers of the file, compressed or not, and nothing after them: read off
    // the socket as sent, since an HTTP client drops a body that follows a HEAD.
    for (const gzip of [true, false]) {
      const raw = await head(s.port, 'zarn.js', gzip);
      const end = raw.indexOf('\r\n\r\n');
      assert.ok(end > 0, `a whole head: ${raw.slice(0, 200)}`);
      const lines = raw.slice(0, end).split('\r\n');
      assert.match(lines[0], /^HTTP\/1\.[01] 200 /);
      const field = (n) => (lines.find((l) => l.toLowerCase().startsWith(n + ':')) || '').split(': ')[1];
      const want = fs.readFileSync(path.join(PAGE, 'zarn.js'));
      assert.equal(field('content-encoding'), gzip ? 'gzip' : undefined);
      const length = Number(field('content-length'));
      assert.ok(gzip ? length > 0 && length < want.length / 2 : length === want.length, String(length));
      assert.equal(raw.length - end - 4, 0, `nothing after the head (gzip ${gzip})`);
    }
  } finally {
    await stop(s);
  }
});

test('a restart takes the same port at once; a port held by another program moves it on', async () => {
  const port = await freePort();
  let s = await server(port);
  assert.equal(s.port, port);
  // A connection the server closes first leaves its side of the port in TIME_WAIT.
  const agent = new http.Agent({keepAlive: true});
  await get(s.port, 'index.html', true, agent);
  await stop(s);
  agent.destroy();
  s = await server(port);
  try {
    assert.equal(s.port, port, 'the same port after a restart');
    const other = await server(port);
    try {
      // NOTE: the port just above may be another program's by now; the next free one is taken.
      assert.ok(other.port > port && other.port <= port + 10,
                `a port just above while the first is held: ${other.port} after ${port}`);
    } finally {
      await stop(other);
    }
  } finally {
    await stop(s);
  }
});
