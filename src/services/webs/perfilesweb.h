#pragma once

#include <QObject>
#include <QString>

#include <memory>

class QWebEngineProfile;

// The two browsing profiles of the web panes, made when a pane first asks (the engine starts then,
// never at launch). The business pane's keeps nothing on disk and is dropped, with its cookies, cache
// and storage, when the member signs out and no pane uses it any more; the flyers profile stays.
// A pane holds its profile until its page is gone, so no profile goes before its pages.
class PerfilesWeb : public QObject
{
    Q_OBJECT
public:
    static PerfilesWeb& shared();
    explicit PerfilesWeb(QObject* parent = nullptr);
    ~PerfilesWeb() override;

    // The business pane's profile; a new one after olvidarCRM().
    std::shared_ptr<QWebEngineProfile> crm();
    // The flyers and classifieds panes' profile.
    std::shared_ptr<QWebEngineProfile> flyers();

    // Whether the business profile exists (held here or by a pane).
    bool hayCRM() const { return !m_crm.expired(); }
    bool hayFlyers() const { return static_cast<bool>(m_flyers); }

    // Sign-out: the business profile is let go; it goes once the last pane that uses it does. Starts
    // no engine when there is none.
    void olvidarCRM();

    // The user agent of the business pane: the engine's own followed by " Vireluna/<version>"
    // (nothing after the slash when the program has no version).
    static QString agenteCRM(const QString& delMotor);
    // The name of the flyers profile's folder.
    static QString nombreFlyers();

private:
    std::shared_ptr<QWebEngineProfile> m_crmPropio;
    std::weak_ptr<QWebEngineProfile> m_crm;
    std::shared_ptr<QWebEngineProfile> m_flyers;
};
