#pragma once
// The picture inbox: watches the workstation's folder where a camera or scanner drops JPEG files,
// shows what arrived one picture at a time, and lets the user keep it (to be stored) or discard it.

#include "foundation/frmdlgbase.h"

#include <QStringList>
#include <memory>

class QLabel;
class QPushButton;
class TTemporizador;

class TFrmExpedicionImagenes : public TFrmDlgBase
{
    Q_OBJECT
public:
    TFrmExpedicionImagenes(QWidget *owner, const QString &titulo, const QString &carpeta);
    ~TFrmExpedicionImagenes() override;

    static constexpr int MaxImagenes = 255;

    QString DirImg;
    // The files received, in order of arrival.
    QStringList FL;
    int Actual = -1;
    // 0 closed by its frame, 1 saved, 2 cancelled (the files deleted).
    quint8 Resultado = 0;

    QLabel *Img;
    QLabel *LblCount;
    QPushButton *BtnPrimero, *BtnAnterior, *BtnSiguiente, *BtnUltimo;
    QPushButton *BtnGuardar, *BtnCancelarImagenes;
    std::unique_ptr<TTemporizador> TimerFile;

    // Lists the folder: new files are appended and the newest shown.
    void LeerCarpeta();
    void MoverA(int indice);
    void Guardar();
    void Cancelar();

private:
    void mostrar();
};

// Opens the inbox over the folder of ExpedicionImgDir (refused with a message when the ini has
// none). 1 when the user saved (archivos: the received files), 2 when cancelled (the files
// deleted), 0 when no inbox opened or it was closed by its frame.
quint8 RecibirImagenesExpedicion(const QString &titulo, QStringList &archivos);
