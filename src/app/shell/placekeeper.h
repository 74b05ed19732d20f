#pragma once
// Brings a window back where it was when it is shown again after being hidden (the system-wide
// key, the tray, the batch window). A window manager may place a window anew each time it is
// mapped: openbox put it back in the middle of the screen, wherever the user had moved it.

#include <QObject>
#include <QPoint>
#include <optional>

class QWidget;

namespace lumetta::app {

class PlaceKeeper : public QObject {
public:
    // Watches `window`, which owns it.
    explicit PlaceKeeper(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_window;
    std::optional<QPoint> m_placeWhenHidden;
};

}  // namespace lumetta::app
