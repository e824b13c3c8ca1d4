#pragma once
// "Default Server Port": the workstation's default database server and port, kept scrambled in
// the settings store. Both are checked before anything is stored.

#include "foundation/frmdlgbase.h"

class QLineEdit;

// Why a server and port pair cannot be stored; empty when it can. `campo` tells which box is at
// fault: 0 the server, 1 the port.
QString ErrorServidorPuerto(const QString &servidor, const QString &puerto, int *campo = nullptr);

class TFrmServerPort : public TFrmDlgBase
{
    Q_OBJECT
public:
    explicit TFrmServerPort(QWidget *owner = nullptr);

    QLineEdit *EdServidor;
    QLineEdit *EdPuerto;

protected:
    bool Validar() override;
    bool TeclaDialogo(QKeyEvent *ev) override;
};

// Shows the stored default server and port for editing. True when a valid pair was accepted and
// stored; Cancel stores nothing.
bool PedirServidorPuerto();
