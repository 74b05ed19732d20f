#pragma once
// The status bar's four parts: 0 the state, 1 the last run's duration, 2 the unsaved-changes
// mark, 3 the text length. Laid out by hand, since the main window places every strip itself.
// A text wider than its part is cut short with "…", and its tooltip shows it whole.

#include <QLabel>
#include <QWidget>
#include <array>

namespace lumetta::app {

class StatusBar : public QWidget {
    Q_OBJECT
public:
    explicit StatusBar(QWidget* parent = nullptr);

    QString text(int part) const;
    void setText(int part, const QString& text);
    QLabel* part(int index) const { return m_parts.at(index); }
    void setLastPartWidth(int width);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeParts();
    void showText(std::size_t part);

    std::array<QLabel*, 4> m_parts{};
    std::array<QString, 4> m_texts;
    std::array<QString, 4> m_toolTips;  // shown while the text fits
    std::array<int, 4> m_widths{200, 150, 24, 50};
};

}  // namespace lumetta::app
