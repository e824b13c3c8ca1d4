-- Tarjetas aceptadas. Id_Clase: 1 crédito, 2 débito.
DROP TABLE IF EXISTS Tarjetas;
CREATE TABLE Tarjetas (
  Id_Tarjeta BIGINT NOT NULL AUTO_INCREMENT,
  CodigoTarjeta VARCHAR(10),
  NombreTarjeta VARCHAR(40),
  Id_Clase SMALLINT NOT NULL DEFAULT 1,
  Id_BcoAcred BIGINT,
  Activo BOOLEAN NOT NULL DEFAULT TRUE,
  PRIMARY KEY (Id_Tarjeta),
  KEY Inx2 (CodigoTarjeta)
) ENGINE=InnoDB DEFAULT CHARACTER SET latin1 COLLATE latin1_spanish_ci;

INSERT INTO Tarjetas (CodigoTarjeta, NombreTarjeta, Id_Clase) VALUES
  ('VISA', 'Visa', 1),
  ('MASTER', 'Mastercard', 1),
  ('AMEX', 'American Express', 1),
  ('DINERS', 'Diners Club', 1),
  ('CABAL', 'Cabal', 1),
  ('NARANJA', 'Tarjeta Naranja', 1),
  ('NATIVA', 'Nativa', 1),
  ('ARGENCARD', 'Argencard', 1),
  ('ITALCRED', 'Italcred', 1),
  ('SHOPPING', 'Tarjeta Shopping', 1),
  ('CENCOSUD', 'Cencosud', 1),
  ('VISADEB', 'Visa Débito', 2),
  ('MAESTRO', 'Maestro', 2),
  ('CABALDEB', 'Cabal Débito', 2);
