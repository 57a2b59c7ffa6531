// The archive's public pages: reads the settings (variable.js) and the exported data
// (korvodata.js and its parts in data/), and builds every page in the browser. No server code.
// Texts go in as text; only the record descriptions the export wrote as HTML are inserted as
// HTML, and then only the tags and links that description may hold.
'use strict';

var Korvo = (function () {
  var data = null;
  var dele = {}; // part number -> material rows
  var venter = [];
  var delventer = {};

  function indstillinger() {
    return window.KORVO_INDSTILLINGER || { titel: 'Arkivet', email: '', titelfarve: '#000000',
      baggrundsfarve: '#FFFFFF', samsort: 0, matsort: 0, links: [] };
  }

  function el(navn, egenskaber, boern) {
    var e = document.createElement(navn);
    if (egenskaber) {
      Object.keys(egenskaber).forEach(function (k) {
        if (k === 'tekst') e.textContent = egenskaber[k];
        else e.setAttribute(k, egenskaber[k]);
      });
    }
    (boern || []).forEach(function (b) { if (b) e.appendChild(b); });
    return e;
  }

  function erWeblink(url) {
    return /^\s*(https?:\/\/|mailto:)/i.test(String(url || ''));
  }

  function parameter(navn) {
    return new URLSearchParams(window.location.search).get(navn);
  }

  function indlaes(src) {
    var s = document.createElement('script');
    s.src = src;
    s.onerror = function () { fejl('Webstedets data kunne ikke indlæses (' + src + '). Prøv igen senere.'); };
    document.head.appendChild(s);
  }

  function fejl(tekst) {
    var f = document.getElementById('fejl');
    if (f) { f.textContent = tekst; f.hidden = false; }
  }

  // ---- Data ----

  function medData(f) {
    if (data) f(data); else venter.push(f);
  }

  window.korvoData = function (d) {
    data = d;
    var v = venter; venter = [];
    v.forEach(function (f) { f(d); });
  };

  window.korvoDel = function (nr, raekker) {
    dele[nr] = raekker;
    var v = delventer[nr] || []; delventer[nr] = [];
    v.forEach(function (f) { f(raekker); });
  };

  function medDel(nr, f) {
    if (dele[nr]) { f(dele[nr]); return; }
    if (!delventer[nr]) { delventer[nr] = []; }
    var foerste = delventer[nr].length === 0;
    delventer[nr].push(f);
    if (foerste) indlaes(data.dele[nr].fil);
  }

  // The part that holds material id: parts are in id order, each named by its first id.
  function delFor(id) {
    var fundet = -1;
    data.dele.forEach(function (d, i) { if (d.fra <= id) fundet = i; });
    return fundet;
  }

  function medMateriale(id, f) {
    var nr = delFor(id);
    if (nr < 0) { f(null); return; }
    medDel(nr, function (raekker) {
      f(raekker.find(function (r) { return r.id === id; }) || null);
    });
  }

  // Every part in turn; hver gets each part's rows, faerdig is called at the end.
  function medAlleDele(hver, faerdig) {
    var i = 0;
    function naeste() {
      if (i >= data.dele.length) { faerdig(); return; }
      medDel(i, function (raekker) { hver(raekker); i++; naeste(); });
    }
    naeste();
  }

  // ---- Order ----

  var dansk = new Intl.Collator('da', { sensitivity: 'base', numeric: true });

  function sorterSamlinger(liste) {
    var navn = indstillinger().samsort === 1;
    return liste.slice().sort(function (a, b) {
      if (navn) return dansk.compare(a.navn, b.navn) || a.id - b.id;
      return dansk.compare(a.bogstav, b.bogstav) || a.nummer - b.nummer || a.id - b.id;
    });
  }

  function sorterMateriale(liste) {
    var navn = indstillinger().matsort === 1;
    return liste.slice().sort(function (a, b) {
      return (navn ? dansk.compare(a.navn, b.navn) : dansk.compare(a.jnr, b.jnr)) || a.id - b.id;
    });
  }

  // ---- Searching ----

  function foldet(t) {
    return String(t || '').toLocaleLowerCase('da');
  }

  function ord(soegning) {
    return foldet(soegning).split(/\s+/).filter(function (o) { return o.length > 0; });
  }

  function passer(raekke, ordliste) {
    var t = foldet(raekke.soeg);
    return ordliste.every(function (o) { return t.indexOf(o) >= 0; });
  }

  // ---- The record description ----

  var tilladteTags = { H2: 1, H3: 1, H4: 1, H5: 1, P: 1, B: 1, A: 1, IMG: 1, DIV: 1, BR: 1 };

  // Keeps the exported description's own tags and safe links, and turns the link to a
  // collection into a link to its page.
  function renset(html) {
    var skabelon = document.createElement('template');
    skabelon.innerHTML = html;
    var alle = skabelon.content.querySelectorAll('*');
    Array.prototype.forEach.call(alle, function (e) {
      if (!tilladteTags[e.tagName]) { e.replaceWith(document.createTextNode(e.textContent)); return; }
      Array.prototype.slice.call(e.attributes).forEach(function (a) {
        var n = a.name.toLowerCase();
        var v = a.value;
        if (n === 'href') {
          var sam = /^javascript:parent\.vissam\((\d+)\)$/.exec(v);
          if (sam) e.setAttribute('href', 'vis.html?s=' + sam[1]);
          else if (!erWeblink(v) && !/^[\w\-]+\/[\w\-.]+$/.test(v)) e.removeAttribute('href');
        } else if (n === 'src') {
          if (!/^[\w\-]+\/[\w\-.]+$/.test(v) && !/^[\w\-.]+$/.test(v)) e.removeAttribute('src');
        } else if (n === 'target') {
          e.setAttribute('rel', 'noopener');
        } else if (!(n === 'width' || n === 'class' || n === 'rel' || n === 'alt' ||
                     (n === 'style' && v === 'page-break-before:always'))) {
          e.removeAttribute(a.name);
        }
      });
    });
    return skabelon.content;
  }

  // ---- Page parts ----

  function sidehoved(udskrift) {
    var ind = indstillinger();
    document.title = ind.titel;
    document.body.style.backgroundColor = ind.baggrundsfarve;
    var h = document.getElementById('hoved');
    if (!h) return;
    var titel = el('h1', { tekst: ind.titel });
    titel.style.color = ind.titelfarve;
    h.appendChild(titel);
    if (udskrift) return;
    var menu = el('nav', { class: 'menu' });
    menu.appendChild(el('a', { class: 'menu', href: 'index.html', tekst: 'Forside' }));
    menu.appendChild(el('a', { class: 'menu', href: 'korvo_hjaelp.html', tekst: 'Hjælp' }));
    (ind.links || []).forEach(function (l) {
      if (erWeblink(l.url))
        menu.appendChild(el('a', { class: 'menu', href: l.url.trim(), target: '_blank', rel: 'noopener', tekst: l.titel }));
    });
    h.appendChild(menu);
    var form = el('form', { action: 'svar.html', method: 'get', class: 'soeg', role: 'search' });
    var felt = el('input', { type: 'search', name: 'q', id: 'soegefelt', 'aria-label': 'Søg i samlingerne',
      placeholder: 'Søg efter ord' });
    var q = parameter('q');
    if (q) felt.value = q;
    form.appendChild(felt);
    form.appendChild(el('button', { type: 'submit', tekst: 'Søg' }));
    h.appendChild(form);
  }

  function sidefod(d) {
    var f = document.getElementById('fod');
    if (!f) return;
    var ind = indstillinger();
    f.textContent = '';
    f.appendChild(el('span', { tekst: 'Opdateret ' + d.eksportdato + '. ' }));
    if (ind.email && ind.email.indexOf('@') > 0) {
      f.appendChild(el('span', { tekst: 'Kontakt: ' }));
      f.appendChild(el('a', { href: 'mailto:' + ind.email.trim(), tekst: ind.email }));
    }
  }

  function samlingsnavn(s) {
    return s.bogstav + s.nummer + ' - ' + s.navn;
  }

  function samlingslink(s) {
    var li = el('li', { class: 'samling' }, [el('a', { href: 'vis.html?s=' + s.id, tekst: samlingsnavn(s) })]);
    if (s.billeder) li.appendChild(el('span', { class: 'billedmaerke', title: 'Med billeder', tekst: ' (billeder)' }));
    return li;
  }

  function materialelink(m) {
    var li = el('li', { class: 'materiale' }, [el('a', { href: 'vis.html?m=' + m.id, tekst: m.jnr + ' - ' + m.navn })]);
    if (m.billeder) li.appendChild(el('span', { class: 'billedmaerke', title: 'Med billeder', tekst: ' (billeder)' }));
    return li;
  }

  // ---- Pages ----

  function forside(d) {
    var ind = document.getElementById('indhold');
    ind.appendChild(el('h2', { tekst: 'Samlinger' }));
    var liste = el('ul', { id: 'samlinger' });
    sorterSamlinger(d.samlinger).forEach(function (s) { liste.appendChild(samlingslink(s)); });
    ind.appendChild(liste);
    if (d.samlinger.length === 0) ind.appendChild(el('p', { tekst: 'Der er endnu ingen samlinger på websiden.' }));
  }

  function svar(d) {
    var ind = document.getElementById('indhold');
    var ordliste = ord(parameter('q') || '');
    if (ordliste.length === 0) {
      ind.appendChild(el('p', { tekst: 'Skriv et eller flere ord i søgefeltet, og tryk på Søg.' }));
      return;
    }
    var status = el('p', { id: 'soegestatus', tekst: 'Søger …' });
    ind.appendChild(status);
    var samlinger = d.samlinger.filter(function (s) { return passer(s, ordliste); });
    var fundet = [];
    medAlleDele(function (raekker) {
      raekker.forEach(function (m) { if (passer(m, ordliste)) fundet.push(m); });
    }, function () {
      var antal = samlinger.length + fundet.length;
      status.textContent = antal === 0
        ? 'Søgningen fandt intet. Prøv med færre eller andre ord.'
        : 'Søgningen fandt ' + antal + (antal === 1 ? ' post.' : ' poster.');
      if (samlinger.length) {
        ind.appendChild(el('h2', { tekst: 'Samlinger' }));
        var ls = el('ul', { id: 'fundne_samlinger' });
        sorterSamlinger(samlinger).forEach(function (s) { ls.appendChild(samlingslink(s)); });
        ind.appendChild(ls);
      }
      if (fundet.length) {
        ind.appendChild(el('h2', { tekst: 'Materiale' }));
        var lm = el('ul', { id: 'resultat' });
        sorterMateriale(fundet).forEach(function (m) { lm.appendChild(materialelink(m)); });
        ind.appendChild(lm);
      }
      document.body.setAttribute('data-klar', '1');
    });
  }

  function visPost(d, udskrift) {
    var ind = document.getElementById('indhold');
    var m = parseInt(parameter('m'), 10);
    var s = parseInt(parameter('s'), 10);
    function ikkeFundet() {
      ind.appendChild(el('p', { tekst: 'Posten findes ikke på websiden. Gå til forsiden og søg efter den.' }));
      document.body.setAttribute('data-klar', '1');
    }
    function beskrivelse(overskrift, html, udskriv) {
      ind.appendChild(el('h2', { class: 'posttitel', tekst: overskrift }));
      var boks = el('div', { class: 'beskrivelse', id: 'beskrivelse' });
      boks.appendChild(renset(html));
      ind.appendChild(boks);
      if (udskrift) {
        ind.appendChild(el('button', { type: 'button', id: 'udskriv', tekst: 'Udskriv' }));
        document.getElementById('udskriv').addEventListener('click', function () { window.print(); });
      } else {
        ind.appendChild(el('p', {}, [el('a', { href: udskriv, tekst: 'Udskriftsvenlig side' })]));
      }
    }
    if (!isNaN(s)) {
      var samling = d.samlinger.find(function (x) { return x.id === s; });
      if (!samling) { ikkeFundet(); return; }
      beskrivelse(samlingsnavn(samling), samling.vis, 'udskriv.html?s=' + s);
      if (udskrift) { document.body.setAttribute('data-klar', '1'); return; }
      var ider = d.tilknytninger.filter(function (t) { return t[0] === s; }).map(function (t) { return t[1]; });
      var rest = ider.length;
      var fundet = [];
      ind.appendChild(el('h2', { tekst: 'Materiale i samlingen' }));
      var liste = el('ul', { id: 'samlingens_materiale' });
      ind.appendChild(liste);
      if (rest === 0) document.body.setAttribute('data-klar', '1');
      ider.forEach(function (id) {
        medMateriale(id, function (r) {
          if (r) fundet.push(r);
          if (--rest === 0) {
            sorterMateriale(fundet).forEach(function (x) { liste.appendChild(materialelink(x)); });
            document.body.setAttribute('data-klar', '1');
          }
        });
      });
      return;
    }
    if (isNaN(m)) { ikkeFundet(); return; }
    medMateriale(m, function (r) {
      if (!r) { ikkeFundet(); return; }
      beskrivelse(r.jnr + ' - ' + r.navn, r.vis, 'udskriv.html?m=' + m);
      document.body.setAttribute('data-klar', '1');
    });
  }

  function start(side) {
    sidehoved(side === 'udskriv');
    window.vissam = function (n) { window.location.href = 'vis.html?s=' + encodeURIComponent(n); };
    indlaes('korvodata.js');
    medData(function (d) {
      sidefod(d);
      if (side === 'forside') { forside(d); document.body.setAttribute('data-klar', '1'); }
      else if (side === 'svar') svar(d);
      else if (side === 'vis') visPost(d, false);
      else if (side === 'udskriv') visPost(d, true);
    });
  }

  return { start: start, renset: renset, erWeblink: erWeblink };
})();
