// The page's own controls, for what a phone has no keys for: pause and step, rain, clear
// water, a person's own picture as the floor (also by dropping a file on the page), full
// screen and help, in a bar over the water, driving the water's instance
// (water-surface.mjs). Its buttons show the instance's state (its 'state' event), whatever
// changed it: the bar, the keys typed into the water or reduced motion at the start. The help
// lists only what works on this page: keys and the mouse on a
// desktop, gestures on a touch screen. The page hands the instance over with
// waterControls.attach(water).
'use strict';
window.waterControls = (function() {
  // Their styles: beside the script, or already in the page when it is one file.
  if (!document.getElementById('page-controls-style')) {
    var link = document.createElement('link');
    link.rel = 'stylesheet';
    link.href = 'page-controls.css';
    document.head.appendChild(link);
  }
  var touchScreen = window.matchMedia('(pointer: coarse)').matches || navigator.maxTouchPoints > 0;
  var state = { paused: false, rain: false, clearWater: false };  // the instance's, as last said

  var bar = document.createElement('div');
  bar.id = 'controls';
  bar.setAttribute('role', 'toolbar');
  bar.setAttribute('aria-label', 'Water controls');
  var more = document.createElement('div');
  more.className = 'more';
  bar.appendChild(more);

  function button(id, label, title, parent) {
    var b = document.createElement('button');
    b.id = id;
    b.type = 'button';
    b.textContent = label;
    b.title = title;
    parent.appendChild(b);
    return b;
  }
  var pause = button('control-pause', 'Pause', 'Pause or resume the water (Space)', more);
  var step = button('control-step', 'Step', 'One frame on while paused (.)', more);
  var rain = button('control-rain', 'Rain', 'Rain on or off (R)', more);
  var clear = button('control-clear', 'Clear', 'Clear water on or off (C)', more);
  var picture = button('control-picture', 'Picture…',
                       'Your own picture under the water (or drop one on the page)', more);
  var full = button('control-fullscreen', 'Full screen', 'Full screen on or off (F)', more);
  var helpButton = button('control-help', '?', 'What works here (H)', more);
  var menu = button('controls-menu', '☰', 'Controls', bar);
  menu.setAttribute('aria-expanded', 'false');
  menu.addEventListener('click', function() {
    var open = !bar.classList.contains('open');
    bar.classList.toggle('open', open);
    menu.setAttribute('aria-expanded', String(open));
  });

  function show() {
    pause.textContent = state.paused ? 'Play' : 'Pause';
    pause.setAttribute('aria-pressed', String(state.paused));
    step.disabled = !state.paused;
    rain.setAttribute('aria-pressed', String(state.rain));
    clear.setAttribute('aria-pressed', String(state.clearWater));
  }
  show();

  var water = null;

  // H and ? typed into the water show the help on the page (the program prints it nowhere
  // visible here); Escape closes it.
  window.addEventListener('keydown', function(e) {
    if (e.key === 'Escape' && !help.hidden) return toggleHelp();
    if (!water || e.target !== water.canvas || e.ctrlKey || e.altKey || e.repeat) return;
    if (e.key === 'h' || e.key === 'H' || e.key === '?') toggleHelp();
  });

  function act(change) {
    return function() {
      if (water) change();
    };
  }
  pause.addEventListener('click', act(function() {
    if (state.paused) water.play(); else water.pause();
  }));
  step.addEventListener('click', act(function() { water.step(); }));
  rain.addEventListener('click', act(function() { water.rain(!state.rain); }));
  clear.addEventListener('click', act(function() { water.clearWater(!state.clearWater); }));
  full.addEventListener('click', act(function() {
    if (document.fullscreenElement) document.exitFullscreen().catch(function() {});
    else document.documentElement.requestFullscreen().catch(function() {});
  }));
  helpButton.addEventListener('click', toggleHelp);

  // A picture chosen or dropped becomes the floor, with clear water on; one the browser cannot
  // show is said on the page for a while, and the water goes on with the floor it had.
  var notice = document.createElement('div');
  notice.id = 'notice';
  notice.setAttribute('role', 'alert');
  notice.hidden = true;
  var noticeTimer = 0;
  function notify(text) {
    notice.textContent = text;
    notice.hidden = false;
    clearTimeout(noticeTimer);
    noticeTimer = setTimeout(function() { notice.hidden = true; }, 8000);
  }
  function showFloor(file) {
    if (!water) return;
    water.setFloor(file).then(function() {
      notice.hidden = true;
      state.clearWater = true;
      show();
    }, function(error) { notify(error.message); });
  }
  var chooser = document.createElement('input');
  chooser.type = 'file';
  chooser.accept = 'image/*';
  chooser.hidden = true;
  chooser.id = 'control-picture-file';
  chooser.addEventListener('change', function() {
    if (chooser.files.length > 0) showFloor(chooser.files[0]);
    chooser.value = '';
  });
  picture.addEventListener('click', function() { chooser.click(); });
  function carriesFiles(e) {
    return e.dataTransfer && Array.prototype.indexOf.call(e.dataTransfer.types, 'Files') >= 0;
  }
  // Without this the browser would open the dropped file in place of the page.
  window.addEventListener('dragover', function(e) {
    if (!carriesFiles(e)) return;
    e.preventDefault();
    e.dataTransfer.dropEffect = 'copy';
  });
  window.addEventListener('drop', function(e) {
    if (!carriesFiles(e)) return;
    e.preventDefault();
    if (e.dataTransfer.files.length > 0) showFloor(e.dataTransfer.files[0]);
  });

  var help = document.createElement('div');
  help.id = 'help';
  help.setAttribute('role', 'dialog');
  help.setAttribute('aria-label', 'Help');
  help.hidden = true;
  var rows = touchScreen ? [
    ['tap', 'a drop where you tap'],
    ['one finger', 'orbit the camera'],
    ['two fingers', 'zoom: drag up to move away'],
    ['three fingers', 'pan'],
    ['double tap', 'reset the camera'],
    ['☰', 'pause, step, rain, clear water, your picture, full screen'],
  ] : [
    ['click', 'a drop where you click'],
    ['left drag', 'orbit the camera'],
    ['wheel, right drag or Shift + drag', 'zoom'],
    ['middle drag, Ctrl or Alt + drag', 'pan'],
    ['double click', 'reset the camera'],
    ['drop a picture', 'your own floor under clear water (or Picture…)'],
    ['Space', 'pause or resume the water'],
    ['. or Right', 'one frame on while paused'],
    ['R', 'rain'],
    ['C', 'clear water'],
    ['F or F11', 'full screen'],
    ['H or ?', 'this help'],
  ];
  var heading = document.createElement('h2');
  heading.textContent = touchScreen ? 'Touch the water' : 'Keys and mouse';
  help.appendChild(heading);
  var table = document.createElement('table');
  rows.forEach(function(row) {
    var tr = table.insertRow();
    tr.insertCell().textContent = row[0];
    tr.insertCell().textContent = row[1];
  });
  help.appendChild(table);
  var close = button('help-close', 'Close', 'Close the help', help);
  close.addEventListener('click', toggleHelp);

  function toggleHelp() {
    help.hidden = !help.hidden;
  }

  document.body.appendChild(bar);
  document.body.appendChild(help);
  document.body.appendChild(notice);
  document.body.appendChild(chooser);

  return {
    attach: function(instance) {
      water = instance;
      state = instance.state;
      show();
      instance.addEventListener('state', function(e) {
        state = e.detail;
        show();
      });
    },
  };
})();
