-- Documentos archivados de una empresa (el archivo se guarda en la fila)
DROP TABLE IF EXISTS `Empresas_Documentos`;
CREATE TABLE `Empresas_Documentos` (
  `Id_EmpDocs` BIGINT NOT NULL AUTO_INCREMENT,
  `Id_Empresa` BIGINT DEFAULT NULL,
  `Fecha` DATE DEFAULT NULL,
  `FileName` VARCHAR(80) DEFAULT NULL,
  `FileNameServer` VARCHAR(180) DEFAULT NULL,
  `FileBin` LONGBLOB,
  `Id_Usuario` INT DEFAULT NULL,
  `Estado` TINYINT DEFAULT 20,
  PRIMARY KEY (`Id_EmpDocs`),
  KEY `Inx2` (`Id_Empresa`, `Estado`)
) ENGINE=InnoDB DEFAULT CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci;
