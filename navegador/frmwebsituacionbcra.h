#pragma once
// "Situación Crediticia - BCRA": the central bank's public page of a debtor's credit situation in
// an embedded browser, with the CUIT's digits filled into the page's forms.

#include <QDialog>
#include <QUrl>

class QLineEdit;
class QPushButton;
class QWebEngineView;

class TFrmWebSituacionBCRA : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmWebSituacionBCRA(const QString &cuit, QWidget *owner = nullptr);

    QString Cuit; // digits only
    QLineEdit *EdCUIT;
    QWebEngineView *Navegador;
    QPushButton *BtnSalir;

    // The page: the ini's "SituacionCrediticiaURL" (a site, to which the page's path is added, or
    // the whole address), else the central bank's.
    static QUrl DireccionSituacion();
    static QUrl DireccionSituacion(const QString &valorIni);
    void Abrir(const QUrl &url);

Q_SIGNALS:
    // The CUIT went into the page's CUIT fields.
    void CuitCompletado();

private:
    void CompletarCuit();
};

void MostrarSituacionBCRA(const QString &cuit);
