#pragma once
// "Estado de Expedición del Comprobante": every state a voucher went through in expedition, with
// when it began and ended; a double click opens the state screen of that row's state.

#include "foundation/frmdlgsalida.h"
#include "platform/datagridfwd.h"

class TfrmExpedicionComprobante : public TFrmDlgSalida
{
    Q_OBJECT
public:
    TfrmExpedicionComprobante(QWidget *owner, qint32 idComp, qint64 idExpComp);

    qint32 IdComp;
    qint64 IdExpComp;
    platform::Query *MyQExpComp;
    platform::DataGrid *Grilla;

    void Abrir();
    // The state screen of the current row's state.
    void AbrirEstado();
};

// The history of the voucher; nothing for 0 or for a voucher that is not in expedition (never
// registered, annulled, deleted or joined into a delivery note).
void MostrarExpedicionComprobante(qint32 idComp);
