#include "app/clipboard/clipboardtypesetter.h"

#include "app/shell/enginetext.h"

namespace lumetta::app {

namespace {

// How often a copy that came while the window was busy is looked at again.
constexpr int kBusyRetryMs = 100;

}  // namespace

ClipboardTypesetter::ClipboardTypesetter(SessionClipboard& clipboard, Target& target,
                                         QObject* parent)
    : QObject(parent), m_clipboard(clipboard), m_target(target) {
    // changed() tells of every copy, also of the same text copied again, which polling the
    // text cannot see. The copy is looked at in the event loop's next turn: the user waits for
    // the result, and the copies of one turn are read once. Only a busy window makes the look
    // wait, and look again later.
    m_look.setSingleShot(true);
    connect(&m_clipboard, &SessionClipboard::changed, this, [this] {
        m_changed = true;
        if (!m_look.isActive()) m_look.start(0);
    });
    connect(&m_look, &QTimer::timeout, this, &ClipboardTypesetter::lookAtClipboard);
}

void ClipboardTypesetter::setWatching(bool on) {
    m_watching = on;
    if (on) rearm();
}

void ClipboardTypesetter::runFinished() {
    if (!m_watching) return;
    m_target.showBalloon(QStringLiteral("<b>提示：</b><br />已成功排版，直接粘贴即可提取。"));
    rearm();
}

void ClipboardTypesetter::rearm() {
    m_remembered = m_clipboard.text();
    m_changed = false;
    m_armed = true;
}

void ClipboardTypesetter::lookAtClipboard() {
    if (!m_armed || !m_watching || !m_changed) return;
    // A working engine or a text still going into the editor: look again a little later.
    if (m_target.typesettingBusy()) {
        m_look.start(kBusyRetryMs);
        return;
    }
    m_changed = false;
    if (m_clipboard.holdsOwnText() || m_clipboard.holdsSecret()) return;
    const QString text = m_clipboard.text();
    if (text.isEmpty() || text == m_remembered) return;

    m_armed = false;
    if (!text.contains(QLatin1Char('\n'))) {
        // A single line only lands in the editor, untypeset.
        m_target.putText(withLineFeeds(text), [this] { rearm(); });
        return;
    }
    typeset(text, [this](bool started) {
        if (started)
            m_target.showBalloon(QStringLiteral("<b>　　排版中，请稍候……　　</b>"));
        else
            rearm();
    });
}

void ClipboardTypesetter::typesetClipboardNow() {
    if (m_target.typesettingBusy()) {
        m_target.declineWhileBusy();
        return;
    }
    typeset(m_clipboard.text(), [this](bool started) {
        if (started)
            m_target.showBalloon(
                QStringLiteral("<b>提示：</b><br />已成功排版，直接粘贴即可提取。"));
    });
}

void ClipboardTypesetter::typeset(const QString& text, std::function<void(bool started)> then) {
    m_target.putText(withLineFeeds(text),
                     [this, then = std::move(then)] { then(m_target.typesetOntoClipboard()); });
}

}  // namespace lumetta::app
