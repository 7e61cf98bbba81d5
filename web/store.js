// The reader's directory in the browser's storage (IndexedDB), one record a file: the files
// the program changed are written one by one, each in its own transaction, and a record is
// removed only for a file this page itself had and the program deleted. Nothing here writes
// the directory as a whole, so a write never takes away what it did not know of.
// The records are those emscripten's IDBFS kept (database "/zv", store FILE_DATA, key the
// path, {timestamp, mode, contents}), so a reader's earlier files are read back as they were.
'use strict';

var ZvStore = (function () {
  var DATABASE = '/zv', VERSION = 21, FILES = 'FILE_DATA';
  // A write the storage refused is tried again after these pauses, then reported.
  var RETRY_MILLIS = [250, 1000, 3000];
  // While the storage refuses, the files still waiting are offered to it again this often.
  var AGAIN_MILLIS = 5000;

  function Store(fs, dir, skip) {
    this.fs = fs;
    this.dir = dir;          // '/zv'
    this.skip = skip;        // names never written (the program file, carried by the page)
    this.db = null;
    this.known = {};         // names whose record this page read or wrote
    this.changed = {};       // names the program wrote or removed since their last write
    this.saving = null;      // the save running, a promise
    this.timer = 0;
    this.failing = null;     // the name of the file the storage last refused, until a save succeeds
    this.listeners = [];     // called with (failing name or null, others waiting) when that changes
    this.lost = false;       // the browser took the database away: every file is written again
    this.frozen = false;     // another tab took the magazine: nothing more is written from here
  }

  Store.prototype.onTrouble = function (listener) { this.listeners.push(listener); };

  // The file refused (null once a save succeeds) and how many more wait behind it.
  Store.prototype.report = function (name, others) {
    if (this.failing === name && this.others === others) return;
    this.failing = name;
    this.others = others || 0;
    var self = this;
    this.listeners.forEach(function (l) { l(name, self.others); });
  };

  Store.prototype.open = function () {
    var self = this;
    if (self.db) return Promise.resolve(self.db);
    return new Promise(function (resolve, reject) {
      var request;
      try {
        request = indexedDB.open(DATABASE, VERSION);
      } catch (e) {
        reject(e);
        return;
      }
      request.onupgradeneeded = function () {
        var db = request.result, files;
        files = db.objectStoreNames.contains(FILES) ? request.transaction.objectStore(FILES) : db.createObjectStore(FILES);
        if (!files.indexNames.contains('timestamp')) files.createIndex('timestamp', 'timestamp', {unique: false});
      };
      request.onsuccess = function () {
        var db = request.result;
        // Closed by the browser (the site's data cleared): what was stored is gone, so the
        // next save writes every file again, to a database opened anew.
        db.onclose = function () {
          if (self.db === db) self.db = null;
          self.lost = true;
          self.saveSoon();
        };
        self.db = db;
        resolve(db);
      };
      request.onerror = function (e) {
        e.preventDefault();
        reject(request.error);
      };
      request.onblocked = function () { reject(new Error('the storage is held by an older page')); };
    });
  };

  function transact(db, mode, work) {
    return new Promise(function (resolve, reject) {
      var t;
      try {
        t = db.transaction([FILES], mode);
      } catch (e) {
        reject(e);
        return;
      }
      var result;
      t.oncomplete = function () { resolve(result); };
      t.onerror = function (e) { e.preventDefault(); reject(t.error || e.target.error); };
      t.onabort = function () { reject(t.error || new Error('the write was abandoned')); };
      try {
        work(t.objectStore(FILES), function (value) { result = value; });
      } catch (e) {
        reject(e);
      }
    });
  }

  Store.prototype.path = function (name) { return this.dir + '/' + name; };

  Store.prototype.localNames = function () {
    var fs = this.fs, dir = this.dir;
    return fs.readdir(dir).filter(function (name) {
      return name !== '.' && name !== '..' && fs.isFile(fs.stat(dir + '/' + name).mode);
    });
  };

  // The stored files into the directory, which afterwards holds them and nothing else (the
  // skipped names aside). Records of skipped names are removed: the page carries them.
  Store.prototype.load = function () {
    var self = this, fs = this.fs;
    return self.open().then(function (db) {
      return transact(db, 'readonly', function (files, done) {
        var found = {};
        files.openCursor().onsuccess = function (e) {
          var cursor = e.target.result;
          if (!cursor) { done(found); return; }
          found[cursor.key] = cursor.value;
          cursor.continue();
        };
      });
    }).then(function (found) {
      var prefix = self.dir + '/', stale = [];
      // A file here the storage lacks goes, unless it waits to be written.
      var waiting = Object.assign({}, self.changed);
      self.loading = true;  // the writes here are not the program's
      self.known = {};
      try {
        self.localNames().forEach(function (name) {
          if (!self.skip[name] && !found[prefix + name] && !waiting[name]) fs.unlink(self.path(name));
        });
        Object.keys(found).forEach(function (key) {
          var record = found[key], name = key.slice(prefix.length);
          if (key.indexOf(prefix) !== 0 || name.indexOf('/') >= 0 || !record.contents) return;
          if (self.skip[name]) { stale.push(key); return; }
          self.known[name] = true;
          if (waiting[name]) return;  // the newer copy is here
          fs.writeFile(self.path(name), record.contents, {canOwn: true});
          var when = record.timestamp instanceof Date ? record.timestamp.getTime() : Date.now();
          fs.utime(self.path(name), when, when);
        });
      } finally {
        self.loading = false;
        self.changed = waiting;  // what load itself wrote is what is stored
      }
      if (stale.length) {
        return transact(self.db, 'readwrite', function (files) {
          stale.forEach(function (key) { files.delete(key); });
        }).catch(function () {});
      }
    });
  };

  // The program wrote, renamed or removed a file of the directory.
  Store.prototype.touched = function (path) {
    var prefix = this.dir + '/';
    if (typeof path !== 'string' || path.indexOf(prefix) !== 0) return;
    var name = path.slice(prefix.length);
    if (!name || name.indexOf('/') >= 0 || this.skip[name] || this.loading) return;
    this.changed[name] = true;
    this.saveSoon();
  };

  Store.prototype.pending = function () { return Object.keys(this.changed).length > 0 || this.lost; };

  // A save a moment after the last change, so that a file written in pieces is written once.
  Store.prototype.saveSoon = function (millis) {
    var self = this;
    if (self.timer) return;
    self.timer = setTimeout(function () { self.timer = 0; self.save(); }, millis === undefined ? 200 : millis);
  };

  // Writes what changed, file by file; resolves when all of it is stored (or reported).
  Store.prototype.save = function () {
    var self = this;
    if (self.timer) { clearTimeout(self.timer); self.timer = 0; }
    if (self.frozen) return Promise.resolve();  // the directory is another tab's now
    if (self.saving) return self.saving.then(function () { return self.pending() ? self.save() : undefined; });
    if (!self.pending()) return Promise.resolve();
    self.saving = self.saveChanged().then(function () {
      self.saving = null;
    }, function (failure) {
      self.saving = null;
      console.warn('zv: could not save ' + failure.name + ':', failure.error);
      self.report(failure.name, Object.keys(self.changed).length - 1);
      self.saveSoon(AGAIN_MILLIS);
    });
    return self.saving;
  };

  Store.prototype.saveChanged = function () {
    var self = this, fs = this.fs;
    // The files the program wrote last come first (in their order), then, after a loss, all
    // the others.
    if (self.lost) {
      self.lost = false;
      self.localNames().forEach(function (name) { if (!self.skip[name]) self.changed[name] = true; });
    }
    var names = Object.keys(self.changed);
    var chain = Promise.resolve();
    names.forEach(function (name) {
      chain = chain.then(function () {
        if (!self.changed[name]) return;
        delete self.changed[name];
        return self.writeOne(name, 0).catch(function (error) {
          self.changed[name] = true;  // still to be written
          throw {name: name, error: error};
        });
      });
    });
    return chain.then(function () { self.report(null); });
  };

  // One file's record written (or removed, when the program removed a file this page knew),
  // retried after a refusal with the database opened again.
  Store.prototype.writeOne = function (name, attempt) {
    var self = this, fs = this.fs, path = this.path(name);
    var exists = fs.analyzePath(path).exists;
    if (!exists && !self.known[name]) return Promise.resolve();
    var record = null;
    if (exists) {
      var stat = fs.stat(path);
      record = {timestamp: stat.mtime, mode: stat.mode, contents: fs.readFile(path)};
    }
    return self.open().then(function (db) {
      return transact(db, 'readwrite', function (files) {
        if (record) files.put(record, path); else files.delete(path);
      });
    }).then(function () {
      if (record) self.known[name] = true; else delete self.known[name];
    }, function (error) {
      if (self.db) { try { self.db.close(); } catch (e) {} self.db = null; }
      if (attempt >= RETRY_MILLIS.length) throw error;
      return new Promise(function (resolve) { setTimeout(resolve, RETRY_MILLIS[attempt]); }).then(function () {
        return self.writeOne(name, attempt + 1);
      });
    });
  };

  // The names stored now, for those who check what survived.
  Store.prototype.storedNames = function () {
    var self = this;
    return self.open().then(function (db) {
      return transact(db, 'readonly', function (files, done) {
        var request = files.getAllKeys();
        request.onsuccess = function () { done(request.result); };
      });
    }).then(function (keys) {
      var prefix = self.dir + '/';
      return keys.filter(function (k) { return k.indexOf(prefix) === 0; }).map(function (k) { return k.slice(prefix.length); });
    });
  };

  return {create: function (fs, dir, skip) { return new Store(fs, dir, skip); }};
})();
