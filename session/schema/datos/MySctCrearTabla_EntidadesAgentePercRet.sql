-- Inscripciones de la entidad como agente de percepción o retención
DROP TABLE IF EXISTS `Entidades_AgentePercRet`;
CREATE TABLE `Entidades_AgentePercRet` (
  `Id_AgentePercRet` SMALLINT NOT NULL AUTO_INCREMENT,
  `Id_Entidad` BIGINT(20) DEFAULT NULL,
  `FechaAlta` DATE DEFAULT NULL,
  `Id_TipoTributo` TINYINT DEFAULT NULL,
  `Id_Organismo` TINYINT DEFAULT NULL,
  `Id_TipoTributoAFIP` TINYINT DEFAULT NULL,
  `Id_GrupoAFIP` TINYINT DEFAULT NULL,
  `Id_Provincia` SMALLINT DEFAULT NULL,
  `TipoAgente` ENUM('Percepción', 'Retención') DEFAULT NULL,
  `Concepto` VARCHAR(50) DEFAULT NULL,
  `CodCondIVA` TINYINT NOT NULL DEFAULT 0,
  `UsaPadron` BOOLEAN DEFAULT FALSE,
  `PorcDefault` DECIMAL(5,2) DEFAULT NULL,
  `ImporteMinimo` DECIMAL(20,9) DEFAULT NULL,
  `Nota` TINYBLOB,
  `Usuario` VARCHAR(20) DEFAULT NULL,
  `Estado` TINYINT DEFAULT 20,
  PRIMARY KEY (`Id_AgentePercRet`),
  KEY `Inx2` (`Id_Entidad`)
) ENGINE=InnoDB DEFAULT CHARACTER SET latin1 COLLATE latin1_spanish_ci;
