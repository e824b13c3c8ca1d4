#pragma once
// "Mapa - <título>": finds the marks' addresses, writes the map page into a private temporary
// folder and opens it in the system browser. The dialog shows the progress, the addresses that
// were not found or were ambiguous, and opens the page again on request. Closing it deletes the
// page's folder and the callers' temporary files named in the marks.

#include "foundation/qtwidgetsfwd.h"
#include "integrations/mapas/marcasmapa.h"

#include <QDialog>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

class TFrmKzGoogleMaps : public QDialog
{
    Q_OBJECT
public:
    TFrmKzGoogleMaps(const QString &titulo, const TRGoogleMapsMark &marca,
        const TARGoogleMapsMarks &marcas, QWidget *owner = nullptr);
    ~TFrmKzGoogleMaps() override;

    QLabel *LblEstado;
    QPlainTextEdit *MemErrores; // shown with its first line
    QPushButton *BtnAbrir, *BtnSalir;

    // The page written once the marks are placed (empty before).
    QString ArchivoPagina() const { return m_pagina; }
    bool Listo() const { return m_listo; }
    // The marks with the positions the geocoding gave them.
    const TRGoogleMapsMark &Marca() const { return m_marca; }
    const TARGoogleMapsMarks &Marcas() const { return *m_marcas; }

    void done(int r) override;

Q_SIGNALS:
    void MapaListo();

private:
    void Ubicar();
    void AgregarError(const QString &texto);
    void Estado(const QString &texto);
    // The page's own copy of a file (for the page's relative address); empty when it does not
    // exist.
    QString CopiarAPagina(const QString &archivo, const QString &nombre);
    void EscribirPagina(const QList<int> &ubicadas, bool inicial);
    void AbrirPagina();
    void BorrarArchivos();

    QString m_titulo;
    TRGoogleMapsMark m_marca;
    std::unique_ptr<TARGoogleMapsMarks> m_marcas;
    std::unique_ptr<QTemporaryDir> m_carpeta;
    QString m_pagina;
    bool m_listo = false;
};

// Shows the marks on a map; the modal result. One map at a time: a second call while one is open
// returns Rejected at once.
int MostrarGoogleMaps(
    const QString &titulo, const TRGoogleMapsMark &marca, const TARGoogleMapsMarks &marcas);
