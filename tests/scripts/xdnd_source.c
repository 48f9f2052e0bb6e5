/* A native X program that drops files on a window the way a file manager
 * does, through the X drag-and-drop protocol (version 5): the Windows
 * program under Wine receives them as the system's own drop.
 *   xdnd_source "WINDOW TITLE" FILE...   (status 0: the drop was taken) */
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

/* Searches depth first, w itself before its children, and stops at the first window whose title
   matches exactly. A result of 0 means no match, on which main tries again. */
static Window find_named(Display* d, Window w, const char* title) {
  char* name = NULL;
  if (XFetchName(d, w, &name) && name) {
    int same = strcmp(name, title) == 0;
    XFree(name);
    if (same) return w;
  }
  Window root, parent, *children = NULL;
  unsigned count = 0;
  Window found = 0;
  if (XQueryTree(d, w, &root, &parent, &children, &count)) {
    for (unsigned i = 0; i < count && !found; ++i) found = find_named(d, children[i], title);
    if (children) XFree(children);
  }
  return found;
}

/* file:// URIs, each byte outside the unreserved set percent-encoded. */
static void append_uri(char* out, size_t room, const char* path) {
  size_t n = strlen(out);
  n += snprintf(out + n, room - n, "file://");
  /* Bytes are read as unsigned so that one above 7F still gives two hex digits: a space becomes
     %20, a UTF-8 ü becomes %C3%BC. Slashes stay, which keeps the path's structure. */
  for (const unsigned char* p = (const unsigned char*)path; *p && n + 4 < room; ++p) {
    if ((*p >= 'a' && *p <= 'z') || (*p >= 'A' && *p <= 'Z') || (*p >= '0' && *p <= '9') ||
        strchr("/-_.~", *p))
      out[n++] = (char)*p;
    else
      n += snprintf(out + n, room - n, "%%%02X", *p);
  }
  n += snprintf(out + n, room - n, "\r\n");
  out[n] = 0;
}

/* Packs five values into one client message. With an empty event mask the server delivers it to
   the client that created the target window. */
static void send_message(Display* d, Window target, Atom type, long l0, long l1, long l2, long l3,
                         long l4) {
  XEvent e;
  memset(&e, 0, sizeof e);
  e.xclient.type = ClientMessage;
  e.xclient.display = d;
  e.xclient.window = target;
  e.xclient.message_type = type;
  e.xclient.format = 32;
  e.xclient.data.l[0] = l0;
  e.xclient.data.l[1] = l1;
  e.xclient.data.l[2] = l2;
  e.xclient.data.l[3] = l3;
  e.xclient.data.l[4] = l4;
  XSendEvent(d, target, False, NoEventMask, &e);
  XFlush(d);
}

int main(int argc, char** argv) {
  /* The exit status tells the failures apart: 2 for missing arguments, 3 for no display, 4 for no
     such window, 5 when no window that takes drops is found, 1 for a drop refused or not finished. */
  if (argc < 3) return 2;
  Display* d = XOpenDisplay(NULL);
  if (!d) return 3;
  Window root = DefaultRootWindow(d);
  Window target = 0;
  /* The program may still be starting: 200 tries, 50 ms apart, give its window about ten seconds
     to appear. */
  for (int i = 0; i < 200 && !target; ++i) {
    target = find_named(d, root, argv[1]);
    if (!target) {
      struct timespec t = {0, 50000000};
      nanosleep(&t, NULL);
    }
  }
  if (!target) {
    fprintf(stderr, "xdnd_source: no window \"%s\"\n", argv[1]);
    return 4;
  }
  char uris[8192] = "";
  for (int i = 2; i < argc; ++i) append_uri(uris, sizeof uris, argv[i]);

  Atom aware = XInternAtom(d, "XdndAware", False), enter = XInternAtom(d, "XdndEnter", False);
  Atom position = XInternAtom(d, "XdndPosition", False),
       status = XInternAtom(d, "XdndStatus", False);
  Atom drop = XInternAtom(d, "XdndDrop", False), finished = XInternAtom(d, "XdndFinished", False);
  Atom leave = XInternAtom(d, "XdndLeave", False);
  Atom selection = XInternAtom(d, "XdndSelection", False);
  Atom copy = XInternAtom(d, "XdndActionCopy", False);
  Atom uri_list = XInternAtom(d, "text/uri-list", False);

  /* The window that takes the drop: the target or the ancestor that says so. */
  Window dest = target;
  for (;;) {
    Atom type;
    int format;
    unsigned long items, after;
    unsigned char* data = NULL;
    if (XGetWindowProperty(d, dest, aware, 0, 1, False, AnyPropertyType, &type, &format, &items,
                           &after, &data) == Success &&
        data) {
      XFree(data);
      if (items) break;
    }
    Window r, parent, *children = NULL;
    unsigned count;
    if (!XQueryTree(d, dest, &r, &parent, &children, &count)) return 5;
    if (children) XFree(children);
    /* A parent that is the root means dest is already top level, so there is no further ancestor
       to ask. */
    if (parent == r || !parent) {
      fprintf(stderr, "xdnd_source: the window does not take drops\n");
      return 5;
    }
    dest = parent;
  }

  Window source = XCreateSimpleWindow(d, root, 0, 0, 1, 1, 0, 0, 0);
  /* Ownership comes before the messages, because the target fetches the file list by asking this
     selection's owner. */
  XSetSelectionOwner(d, selection, source, CurrentTime);
  XWindowAttributes attributes;
  XGetWindowAttributes(d, target, &attributes);
  int x, y;
  Window child;
  XTranslateCoordinates(d, target, root, attributes.width / 2, attributes.height / 2, &x, &y,
                        &child);

  /* The top byte of the second value carries protocol version 5. Its clear lowest bit says that
     the offered types fit in the three values after it, here just the URI list. */
  send_message(d, dest, enter, (long)source, 5L << 24, (long)uri_list, 0, 0);
  /* Root coordinates share one value, x in the high half: x 400 and y 300 give 400 * 65536 + 300 =
     26214700. */
  send_message(d, dest, position, (long)source, 0, (long)x << 16 | y, CurrentTime, (long)copy);
  int state = 0; /* 0: waiting for the status, 1: dropped, 2: finished */
  int accepted = 0;
  time_t start = time(NULL);
  while (state < 2 && time(NULL) - start < 10) {
    /* XNextEvent blocks on an empty queue and would overrun the ten-second limit, so it is called
       only when an event is waiting. */
    if (!XPending(d)) {
      struct timespec t = {0, 5000000};
      nanosleep(&t, NULL);
      continue;
    }
    XEvent e;
    XNextEvent(d, &e);
    if (e.type == SelectionRequest) {
      XSelectionRequestEvent* r = &e.xselectionrequest;
      XEvent reply;
      memset(&reply, 0, sizeof reply);
      reply.xselection.type = SelectionNotify;
      reply.xselection.requestor = r->requestor;
      reply.xselection.selection = r->selection;
      reply.xselection.target = r->target;
      reply.xselection.time = r->time;
      /* None tells the requestor that the conversion failed; it stays for a type other than the
         URI list. */
      reply.xselection.property = None;
      if (r->target == uri_list) {
        XChangeProperty(d, r->requestor, r->property, uri_list, 8, PropModeReplace,
                        (unsigned char*)uris, (int)strlen(uris));
        reply.xselection.property = r->property;
      }
      /* The notice follows the property change, since the requestor reads the property once
         notified. */
      XSendEvent(d, r->requestor, False, NoEventMask, &reply);
      /* Only a status that arrives before the drop counts, so a later one cannot send a second
         drop. */
      XFlush(d);
    } else if (e.type == ClientMessage && e.xclient.message_type == status && state == 0) {
      accepted = e.xclient.data.l[1] & 1;
      if (!accepted) {
        send_message(d, dest, leave, (long)source, 0, 0, 0, 0);
        break;
      }
      send_message(d, dest, drop, (long)source, 0, CurrentTime, 0, 0);
      state = 1;
    } else if (e.type == ClientMessage && e.xclient.message_type == finished) {
      state = 2;
    }
  }
  XCloseDisplay(d);
  if (!accepted) fprintf(stderr, "xdnd_source: the drop was refused\n");
  return accepted && state == 2 ? 0 : 1;
}
