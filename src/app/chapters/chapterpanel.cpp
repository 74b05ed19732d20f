#include "app/chapters/chapterpanel.h"

#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

#include "app/chapters/chapterlist.h"

namespace lumetta::app {

ChapterPanel::ChapterPanel(const ChapterList& list, QWidget* parent)
    : QDockWidget(QStringLiteral("章节列表"), parent), m_chapters(list) {
    setObjectName(QStringLiteral("章节列表"));
    // Shown and hidden through its menu item only, so that the tick always tells the truth.
    setFeatures(QDockWidget::NoDockWidgetFeatures);
    auto* body = new QWidget(this);
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(2, 2, 2, 2);
    m_count = new QLabel(body);
    m_count->setObjectName(QStringLiteral("章节数"));
    m_list = new QListWidget(body);
    m_list->setObjectName(QStringLiteral("章节"));
    // Many thousands of headings stay quick to show when every row has the same height.
    m_list->setUniformItemSizes(true);
    layout->addWidget(m_count);
    layout->addWidget(m_list);
    setWidget(body);
    connect(&list, &ChapterList::changed, this, &ChapterPanel::rebuild);
    connect(m_list, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        const int row = m_list->row(item);
        const auto& headings = m_chapters.headings();
        if (row >= 0 && row < static_cast<int>(headings.size()))
            emit headingChosen(headings[static_cast<std::size_t>(row)].blockNumber);
    });
    rebuild();
}

void ChapterPanel::rebuild() {
    const auto& headings = m_chapters.headings();
    m_count->setText(QStringLiteral("共 %1 章").arg(headings.size()));
    QStringList texts;
    texts.reserve(static_cast<qsizetype>(headings.size()));
    for (const ChapterList::Heading& heading : headings) texts << heading.text.trimmed();
    m_list->clear();
    m_list->addItems(texts);
}

}  // namespace lumetta::app
