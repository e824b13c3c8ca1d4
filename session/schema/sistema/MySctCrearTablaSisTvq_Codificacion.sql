-- Reglas de códigos automáticos por entidad y clase de objeto.
DROP TABLE IF EXISTS Codificacion;
CREATE TABLE Codificacion (
  Id_Codificacion SMALLINT NOT NULL AUTO_INCREMENT,
  Id_Entidad BIGINT,
  Id_Objeto SMALLINT,
  Objeto VARCHAR(60),
  Id_ConjuntoArt BIGINT NOT NULL DEFAULT 0,
  Prefijo CHAR(5),
  CompletaCharRelleno BOOL NOT NULL DEFAULT FALSE,
  CharRelleno CHAR(1) DEFAULT '0',
  LargoTotal TINYINT UNSIGNED NOT NULL DEFAULT 10,
  ProxNroCodigo BIGINT,
  Estado TINYINT UNSIGNED NOT NULL DEFAULT 20,
  PRIMARY KEY (Id_Codificacion),
  KEY Inx2 (Id_Entidad, Id_Objeto, Estado)
) ENGINE=InnoDB DEFAULT CHARACTER SET latin1 COLLATE latin1_spanish_ci;
