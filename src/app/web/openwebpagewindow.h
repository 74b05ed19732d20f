#pragma once
// OpenWebPageWindow ("打开网址"): loads a web page by its address and hands its text, or its
// whole HTML, to the editor in place of the editor's text, then closes. The page is decoded and
// its text read out of the markup off the UI thread, since a large page takes a while. A page
// that cannot be loaded or read is told in the window, and the editor is left as it was.

#include <QDialog>
#include <functional>

class QFutureWatcherBase;
class QLabel;
class QLineEdit;
class QNetworkAccessManager;
class QNetworkReply;
class QPushButton;
class QRadioButton;

namespace lumetta::app {

class OpenWebPageWindow : public QDialog {
    Q_OBJECT
public:
    // `replaceEditorText` receives the page's text as the editor's new text.
    OpenWebPageWindow(QWidget* parent, std::function<void(const QString&)> replaceEditorText);
    ~OpenWebPageWindow() override;

    static constexpr int kReadyHeight = 107;
    static constexpr int kLoadingHeight = 138;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    // Closing by any means drops a page still loading or being read: it changes nothing when it
    // completes.
    void done(int result) override;

private:
    void open();
    void load(const QString& address);
    void finish(QNetworkReply* reply);
    void read(const QByteArray& page, const QByteArray& contentType);
    void showFailure(const QString& reason);
    void dropLoading();

    QLineEdit* m_address;
    QPushButton* m_openButton;
    QRadioButton* m_textOnly;
    QRadioButton* m_wholeHtml;
    QLabel* m_status;
    QNetworkAccessManager* m_network;
    QFutureWatcherBase* m_reading = nullptr;  // the loaded page's text on its way
    std::function<void(const QString&)> m_replaceEditorText;
    QString m_typed;             // the address as typed, for the second try
    bool m_schemeAdded = false;  // the second try, with "http://", is under way
};

}  // namespace lumetta::app
