-- Modos de pago de cobros y pagos.
DROP TABLE IF EXISTS ModosPagos;
CREATE TABLE ModosPagos (
    IdModoPago TINYINT NOT NULL AUTO_INCREMENT,
    Nombre VARCHAR(30) NULL DEFAULT NULL,
    Abrev CHAR(10) NULL DEFAULT NULL,
    Activo BOOLEAN NOT NULL DEFAULT TRUE,
    PRIMARY KEY (IdModoPago)
) ENGINE=InnoDB CHARACTER SET latin1 COLLATE latin1_spanish_ci;

INSERT INTO ModosPagos (IdModoPago, Nombre, Abrev) VALUES
(1, 'Efectivo', 'Eftvo'),
(2, 'Cheque', 'Chq'),
(3, 'Cheque Terceros', 'ChqTrc'),
(4, 'Tarjeta', 'Trj'),
(5, 'Transferencia', 'TrfBco'),
(6, 'Nota Crédito', 'NCred'),
(7, 'Saldo Cta.Cte.', 'SldoCCe'),
(8, 'Retención IVA', 'RetIVA'),
(9, 'Retención Ganancias', 'RetGan'),
(10, 'Retención Ing.Brut.', 'RetIB'),
(11, 'Retención SUSS', 'RetPatr'),
(12, 'Otra Retención', 'OtraRet');
