-- Grupos de variantes de artículos y sus ítems
DROP TABLE IF EXISTS `Articulos_VariantesCab`;
DROP TABLE IF EXISTS `Articulos_VariantesDet`;
CREATE TABLE `Articulos_VariantesCab` (
  `Id_ArtVarCab` INT NOT NULL AUTO_INCREMENT,
  `Id_Entidad` BIGINT DEFAULT NULL,
  `Niveles` TINYINT UNSIGNED DEFAULT 2,
  `Descripcion` VARCHAR(60) DEFAULT NULL,
  `Observacion` TINYTEXT,
  `Estado` TINYINT UNSIGNED DEFAULT 20,
  PRIMARY KEY (`Id_ArtVarCab`),
  KEY `Inx2` (`Id_Entidad`, `Estado`)
) ENGINE=InnoDB DEFAULT CHARACTER SET latin1 COLLATE latin1_spanish_ci;

CREATE TABLE `Articulos_VariantesDet` (
  `Id_ArtVarDet` INT NOT NULL AUTO_INCREMENT,
  `Id_ArtVarCab` INT DEFAULT NULL,
  `Nivel` TINYINT UNSIGNED DEFAULT 1,
  `CodVariante` CHAR(20) DEFAULT NULL,
  `Descripcion` VARCHAR(60) DEFAULT NULL,
  `Observacion` TINYTEXT,
  `Estado` TINYINT UNSIGNED DEFAULT 20,
  PRIMARY KEY (`Id_ArtVarDet`),
  KEY `Inx2` (`Id_ArtVarCab`, `Nivel`, `Estado`)
) ENGINE=InnoDB DEFAULT CHARACTER SET latin1 COLLATE latin1_spanish_ci;
