// The demo city's panorama viewer: shows a 360° picture in the equirectangular projection (width
// twice the height) as the view of a camera that turns round. Drag to look about, tap the left or
// right part of the view to turn by a step, the mouse wheel or the +/- keys to zoom, the arrow keys
// to turn. Plain script and a 2D canvas; no outside library.
//
//   LanquPano.mount(element, {src: "picture.jpg", title: "...", yaw: degrees, pitch: degrees})
//   -> {load(src, title), turn(degrees), view()}
(function () {
  "use strict";
  var DEG = Math.PI / 180;

  function clamp(v, lo, hi) { return v < lo ? lo : v > hi ? hi : v; }

  function Viewer(host, options) {
    this.host = host;
    this.yaw = (options.yaw !== undefined ? options.yaw : -90) * DEG;  // the picture's first quarter in front
    this.pitch = (options.pitch !== undefined ? options.pitch : -8) * DEG;
    this.fov = 80 * DEG;  // across the view's width
    this.pixels = null;
    this.canvas = document.createElement("canvas");
    this.canvas.className = "pano-canvas";
    this.caption = document.createElement("div");
    this.caption.className = "pano-title";
    this.hint = document.createElement("div");
    this.hint.className = "pano-hint";
    this.hint.textContent = "拖动或点按两侧转动视角";
    this.compass = document.createElement("div");
    this.compass.className = "pano-compass";
    host.appendChild(this.canvas);
    host.appendChild(this.caption);
    host.appendChild(this.hint);
    host.appendChild(this.compass);
    this.bind();
    var self = this;
    window.addEventListener("resize", function () { self.draw(); });
    if (options.src) this.load(options.src, options.title || "");
  }

  // A picture already in the page (an <img> with the same address) is used as it is.
  Viewer.prototype.load = function (src, title) {
    var self = this;
    this.caption.textContent = title || "";
    var image = new Image();
    image.onload = function () {
      var c = document.createElement("canvas");
      c.width = image.naturalWidth;
      c.height = image.naturalHeight;
      var g = c.getContext("2d");
      g.drawImage(image, 0, 0);
      self.source = {w: c.width, h: c.height, data: g.getImageData(0, 0, c.width, c.height).data};
      self.draw();
    };
    image.onerror = function () {
      self.source = null;
      self.caption.textContent = (title || "") + "（全景图加载失败）";
      self.draw();
    };
    image.src = src;
  };

  Viewer.prototype.turn = function (degrees) {
    this.yaw += degrees * DEG;
    this.draw();
  };

  Viewer.prototype.view = function () {
    return {yaw: this.yaw / DEG, pitch: this.pitch / DEG, fov: this.fov / DEG};
  };

  // Each pixel of the view is a ray from the camera: turned by the pitch and the yaw, its longitude
  // and latitude pick the picture's pixel.
  Viewer.prototype.draw = function () {
    var ratio = Math.min(window.devicePixelRatio || 1, 2);
    var cssW = this.host.clientWidth, cssH = this.host.clientHeight;
    var w = Math.max(1, Math.round(cssW * ratio)), h = Math.max(1, Math.round(cssH * ratio));
    if (this.canvas.width !== w || this.canvas.height !== h) {
      this.canvas.width = w;
      this.canvas.height = h;
    }
    var g = this.canvas.getContext("2d");
    var src = this.source;
    if (!src) {
      g.fillStyle = "#1c2230";
      g.fillRect(0, 0, w, h);
      return;
    }
    var out = g.createImageData(w, h);
    var o = out.data, s = src.data, sw = src.w, sh = src.h;
    var f = (w / 2) / Math.tan(this.fov / 2);
    var cp = Math.cos(this.pitch), sp = Math.sin(this.pitch);
    var cy = Math.cos(this.yaw), sy = Math.sin(this.yaw);
    var twoPi = 2 * Math.PI;
    var i = 0;
    for (var py = 0; py < h; py++) {
      var vy = (h / 2 - py - 0.5);
      for (var px = 0; px < w; px++) {
        var vx = px + 0.5 - w / 2;
        // Pitch about the x axis, then yaw about the vertical axis.
        var y1 = vy * cp + f * sp;
        var z1 = -vy * sp + f * cp;
        var x2 = vx * cy + z1 * sy;
        var z2 = -vx * sy + z1 * cy;
        var lon = Math.atan2(x2, z2);
        var lat = Math.atan2(y1, Math.sqrt(x2 * x2 + z2 * z2));
        var u = (lon / twoPi + 0.5) * sw;
        var v = (0.5 - lat / Math.PI) * sh;
        var sx = Math.floor(u) % sw;
        if (sx < 0) sx += sw;
        var syy = clamp(Math.floor(v), 0, sh - 1);
        var k = (syy * sw + sx) * 4;
        o[i] = s[k];
        o[i + 1] = s[k + 1];
        o[i + 2] = s[k + 2];
        o[i + 3] = 255;
        i += 4;
      }
    }
    g.putImageData(out, 0, 0);
    var heading = ((this.yaw / DEG + 90) % 360 + 360) % 360;
    this.compass.textContent = "↻ " + Math.round(heading) + "°";
  };

  Viewer.prototype.bind = function () {
    var self = this, start = null, moved = false;
    var el = this.canvas;
    el.addEventListener("pointerdown", function (e) {
      start = {x: e.clientX, y: e.clientY, yaw: self.yaw, pitch: self.pitch};
      moved = false;
      if (el.setPointerCapture) el.setPointerCapture(e.pointerId);
    });
    el.addEventListener("pointermove", function (e) {
      if (!start) return;
      var dx = e.clientX - start.x, dy = e.clientY - start.y;
      if (Math.abs(dx) + Math.abs(dy) > 4) moved = true;
      if (!moved) return;
      var perPx = self.fov / self.host.clientWidth;
      self.yaw = start.yaw - dx * perPx;
      self.pitch = clamp(start.pitch + dy * perPx, -80 * DEG, 80 * DEG);
      self.draw();
    });
    el.addEventListener("pointerup", function (e) {
      var wasTap = start && !moved;
      start = null;
      if (!wasTap) return;
      var x = e.clientX / self.host.clientWidth;
      if (x < 0.35) self.turn(-45);
      else if (x > 0.65) self.turn(45);
    });
    el.addEventListener("pointercancel", function () { start = null; });
    el.addEventListener("wheel", function (e) {
      e.preventDefault();
      self.fov = clamp(self.fov * (e.deltaY > 0 ? 1.1 : 0.9), 30 * DEG, 110 * DEG);
      self.draw();
    }, {passive: false});
    document.addEventListener("keydown", function (e) {
      if (e.key === "ArrowLeft") self.turn(-15);
      else if (e.key === "ArrowRight") self.turn(15);
      else if (e.key === "ArrowUp") { self.pitch = clamp(self.pitch + 10 * DEG, -80 * DEG, 80 * DEG); self.draw(); }
      else if (e.key === "ArrowDown") { self.pitch = clamp(self.pitch - 10 * DEG, -80 * DEG, 80 * DEG); self.draw(); }
      else if (e.key === "+") { self.fov = clamp(self.fov * 0.9, 30 * DEG, 110 * DEG); self.draw(); }
      else if (e.key === "-") { self.fov = clamp(self.fov * 1.1, 30 * DEG, 110 * DEG); self.draw(); }
    });
  };

  window.LanquPano = {
    mount: function (host, options) { return new Viewer(host, options || {}); }
  };
})();
