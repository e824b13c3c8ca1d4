#pragma once
// The viewer of a long text: read, search, save as a text file.

#include "foundation/frmdlgbase.h"

class QPlainTextEdit;
class QPushButton;

class TFrmVerTXT : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmVerTXT(QWidget *owner = nullptr);

    // Control kinds in the cx/Jv/dx names: Edt text boxes.
    QPlainTextEdit *cxRichEdit;
    QPushButton *BtnBuscar;
    QPushButton *BtnGuardar;
    QPushButton *BtnSalir;
    // The last text searched; offered again by the next search.
    QString TextoABuscar;

    // Asks for a text and puts the caret on the next line that holds it, ignoring case and
    // accents; from the end it starts again at the top. False when no line holds it.
    void Buscar();
    bool BuscarTexto(const QString &buscado);
    // Asks for a file name and writes the lines to it.
    void Guardar();
    bool GuardarEn(const QString &archivo);

protected:
    void keyPressEvent(QKeyEvent *ev) override;
};

// The text of the viewer when it closes is always written back. An empty title leaves "Archivo".
void MostrarVerTxt(const QString &titulo, QString &texto);
