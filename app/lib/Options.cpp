/*
 * Turns the arguments after the program name into an Options value, or into a one-line error text,
 * and holds the usage text. ParseOptions walks the arguments once from left to right and returns
 * at the first fault, so options read before it are already filled in and a caller has to look at
 * ok() first. Numbers go through two helpers that take a text only when all of it is a number
 * inside the given limits. When an option is repeated, the last one counts.
 */
#include "app/lib/Options.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "engine/base/Utf8.h"

namespace digger {

namespace {

// std::from_chars skips no blanks and takes no plus sign, so " 5" and "+5" are refused. For "5x"
// it stops at the x, short of the end, which is refused too, and a number too big for long long
// comes back as an error code. On failure out keeps its old value.
bool ParseInt(const std::string& text, long long lo, long long hi, long long& out) {
    if (text.empty()) return false;
    long long v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || v < lo || v > hi) return false;
    out = v;
    return true;
}

bool ParseFloat(const std::string& text, float lo, float hi, float& out) {
    if (text.empty()) return false;
    float v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // from_chars also reads "nan" and "inf". A NaN is neither below lo nor above hi, so without
    // the isfinite test it would pass the range check.
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v) || v < lo || v > hi) return false;
    out = v;
    return true;
}

// An argument as an error message shows it: escaped and cut.
std::string Shown(const std::string& text) {
    return engine::Printable(text);
}

}  // namespace

const char* AutopilotName(AutopilotMode mode) {
    switch (mode) {
        case AutopilotMode::Full: return "full";
        case AutopilotMode::Launch: return "launch";
        case AutopilotMode::Off: return "off";
    }
    // Reached only by a value outside the three enumerators.
    return "?";
}

std::string UsageText() {
    // The ranges and defaults in this text are typed by hand. They repeat the limits in
    // ParseOptions and the initial values in Options, so a change there needs one here.
    return "usage: digger [play] [options]\n"
           "\n"
           "Plays the game headless from its start scene until the level is won or lost, then prints a\n"
           "report. Progress is kept in the data folder, so the next run continues at the level reached.\n"
           "\n"
           "options:\n"
           "  --data DIR         data folder for the saved progress (default: $XDG_DATA_HOME/digger)\n"
           "  --level N          start at level N (1-6); saved as the level reached\n"
           "  --seed N           seed of the level layouts and the game's random numbers (default 1)\n"
           "  --frame-time S     seconds per frame, 0.001-0.1 (default 0.02)\n"
           "  --max-frames N     stop after N frames (default 30000)\n"
           "  --input FILE       input script of timed pointer presses, moves, releases and touches\n"
           "                     (the autopilot is then off unless --autopilot says otherwise)\n"
           "  --autopilot MODE   full (pull the sling and steer), launch (only pull the sling) or off\n"
           "  --rounds N         play N levels in a row, pressing continue or replay on each popup\n"
           "  --trace FILE       write bus events and HUD texts as JSON lines to FILE\n"
           "  --help             show this text\n";
}

ParsedOptions ParseOptions(const std::vector<std::string>& args) {
    ParsedOptions r;
    Options& o = r.options;
    size_t i = 0;
    // Only the first argument can be the command. A later bare word, or an empty first argument,
    // goes to the loop and ends as an unknown option.
    if (i < args.size() && !args[i].empty() && args[i][0] != '-') {
        o.command = args[i];
        ++i;
        if (o.command != "play") {
            r.error = "unknown command '" + Shown(o.command) + "' (the only command is 'play')";
            return r;
        }
    }
    for (; i < args.size(); ++i) {
        std::string name = args[i];
        std::string value;
        bool hasValue = false;
        // Both "--name value" and "--name=value".
        if (size_t eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
            // "--data=a=b" becomes the name "--data" and the value "a=b", because only the first
            // equals sign splits. The value has to be cut out before name is overwritten.
            value = name.substr(eq + 1);
            name = name.substr(0, eq);
            hasValue = true;
        }
        // Gives the value joined with "=", even an empty one, or else takes the next argument and
        // moves i past it, so the loop does not read it as an option. The next argument is taken
        // even when it starts with a dash: "--data --help" names a folder "--help". As it moves i,
        // call it at most once per option.
        auto needValue = [&](std::string& out) {
            if (hasValue) {
                out = value;
                return true;
            }
            if (i + 1 >= args.size()) {
                r.error = "option " + Shown(name) + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        long long n = 0;
        std::string v;
        if (name == "--help" || name == "-h") {
            o.help = true;
        } else if (name == "--data") {
            if (!needValue(v)) return r;
            // Both "--data=" and an empty next argument end up here.
            if (v.empty()) {
                r.error = "option --data needs a folder";
                return r;
            }
            o.dataFolder = v;
        } else if (name == "--level") {
            if (!needValue(v)) return r;
            if (!ParseInt(v, 1, 6, n)) {
                r.error = "option --level wants a level from 1 to 6, not '" + Shown(v) + "'";
                return r;
            }
            o.level = static_cast<int>(n);
        } else if (name == "--seed") {
            if (!needValue(v)) return r;
            // The upper limit does not fit a 32-bit int, which is why n is a long long. The range
            // check makes the cast below lossless.
            if (!ParseInt(v, 0, std::numeric_limits<uint32_t>::max(), n)) {
                r.error = "option --seed wants a whole number from 0 to 4294967295, not '" + Shown(v) + "'";
                return r;
            }
            o.seed = static_cast<uint32_t>(n);
        } else if (name == "--frame-time") {
            if (!needValue(v)) return r;
            float f = 0;
            // The texts "0.001" and "0.1" round to the same floats as these limits, so both ends
            // of the range are accepted.
            if (!ParseFloat(v, 0.001f, 0.1f, f)) {
                r.error = "option --frame-time wants seconds from 0.001 to 0.1, not '" + Shown(v) + "'";
                return r;
            }
            o.frameTime = f;
        } else if (name == "--max-frames") {
            if (!needValue(v)) return r;
            if (!ParseInt(v, 1, 100000000, n)) {
                r.error = "option --max-frames wants a number of frames from 1 to 100000000, not '" + Shown(v) + "'";
                return r;
            }
            o.maxFrames = static_cast<int>(n);
        } else if (name == "--input") {
            if (!needValue(v)) return r;
            o.inputScript = v;
        } else if (name == "--trace") {
            if (!needValue(v)) return r;
            o.tracePath = v;
        } else if (name == "--rounds") {
            if (!needValue(v)) return r;
            if (!ParseInt(v, 1, 1000, n)) {
                r.error = "option --rounds wants a number from 1 to 1000, not '" + Shown(v) + "'";
                return r;
            }
            o.rounds = static_cast<int>(n);
        } else if (name == "--autopilot") {
            if (!needValue(v)) return r;
            // Without this option autopilot stays empty, and EffectiveAutopilot then chooses by
            // whether there is an input script.
            if (v == "full") o.autopilot = AutopilotMode::Full;
            else if (v == "launch") o.autopilot = AutopilotMode::Launch;
            else if (v == "off") o.autopilot = AutopilotMode::Off;
            else {
                r.error = "option --autopilot wants full, launch or off, not '" + Shown(v) + "'";
                return r;
            }
        } else {
            // Shows the argument as typed, with any "=value" part. No value has been taken in this
            // branch, so i still points at it.
            r.error = "unknown option '" + Shown(args[i]) + "'";
            return r;
        }
        // "--help=yes" was split above and has already set help, but the error set here wins,
        // since RunProgram tests ok() before help.
        if (hasValue && (name == "--help" || name == "-h")) {
            r.error = "option --help takes no value";
            return r;
        }
    }
    // --help does not end the walk, so "--help --level 9" still reports the bad level.
    return r;
}

}  // namespace digger
